#pragma once
// The GL copies of textures and meshes, made when first drawn and kept while the asset lives. The
// assets never hold GL objects, so they may outlive the renderer and its context. (The software
// path's mesh pass uses no mesh copies: it sends the corners it lit each frame.)
#include <memory>
#include <unordered_map>

#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace zen::render {

class GpuCache {
public:
    GpuCache() = default;
    ~GpuCache();
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    /// The GL texture name, uploaded with mipmaps on first use.
    [[nodiscard]] unsigned int TextureFor(const std::shared_ptr<const Texture>& texture);
    /// A mesh in GL: its corners (position, normal, uv: eight floats each) and its indices.
    struct MeshBuffers {
        unsigned int vertices = 0;
        unsigned int indices = 0;
        int indexCount = 0;
    };
    /// The GL buffers of a mesh, uploaded on first use.
    [[nodiscard]] const MeshBuffers& MeshFor(const std::shared_ptr<const Mesh>& mesh);
    /// Deletes the copies of textures and meshes that no longer exist.
    void DropUnused();

private:
    struct Entry {
        std::weak_ptr<const Texture> texture;  // expired: the texture died and its address may be reused
        unsigned int gpu = 0;
    };

    struct MeshEntry {
        std::weak_ptr<const Mesh> mesh;
        MeshBuffers gpu;
    };

    std::unordered_map<const Texture*, Entry> textures_;
    std::unordered_map<const Mesh*, MeshEntry> meshes_;
};

}  // namespace zen::render
