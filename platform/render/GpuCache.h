#pragma once
// The GL copies of meshes and textures, made when first drawn and kept while the asset lives.
// The assets never hold GL objects, so they may outlive the renderer and its context.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace zen::render {

struct GpuMesh {
    unsigned int vertexArray = 0;
    unsigned int vertices = 0;
    unsigned int indices = 0;
    std::int32_t indexCount = 0;
};

class GpuCache {
public:
    GpuCache() = default;
    ~GpuCache();
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    [[nodiscard]] const GpuMesh& MeshFor(const std::shared_ptr<const Mesh>& mesh);
    /// The GL texture name, uploaded with mipmaps on first use.
    [[nodiscard]] unsigned int TextureFor(const std::shared_ptr<const Texture>& texture);
    /// Deletes the copies of assets that no longer exist.
    void DropUnused();

private:
    template <class Asset, class Gpu>
    struct Entry {
        std::weak_ptr<const Asset> asset;  // expired: the asset died and its address may be reused
        Gpu gpu;
    };

    std::unordered_map<const Mesh*, Entry<Mesh, GpuMesh>> meshes_;
    std::unordered_map<const Texture*, Entry<Texture, unsigned int>> textures_;
};

}  // namespace zen::render
