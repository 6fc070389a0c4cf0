#pragma once
// The GL copies of textures, made when first drawn and kept while the texture lives. The assets
// never hold GL objects, so they may outlive the renderer and its context. (Meshes need none: the
// mesh pass sends their corners each frame.)
#include <memory>
#include <unordered_map>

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
    /// Deletes the copies of textures that no longer exist.
    void DropUnused();

private:
    struct Entry {
        std::weak_ptr<const Texture> texture;  // expired: the texture died and its address may be reused
        unsigned int gpu = 0;
    };

    std::unordered_map<const Texture*, Entry> textures_;
};

}  // namespace zen::render
