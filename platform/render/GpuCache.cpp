#include "platform/render/GpuCache.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

namespace zen::render {

namespace {

GLuint Upload(const Texture& texture) {
    const Bitmap& pixels = texture.pixels();
    // GL's first row is the bottom one (v = 0); bitmaps start at the top.
    const std::size_t row = std::size_t(pixels.width) * 4;
    std::vector<std::uint8_t> flipped(pixels.rgba.size());
    for (int y = 0; y < pixels.height; ++y)
        std::copy_n(pixels.rgba.begin() + std::ptrdiff_t(std::size_t(pixels.height - 1 - y) * row), row,
                    flipped.begin() + std::ptrdiff_t(std::size_t(y) * row));
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels.width, pixels.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

}  // namespace

GpuCache::~GpuCache() {
    for (const auto& [key, entry] : textures_) glDeleteTextures(1, &entry.gpu);
}

unsigned int GpuCache::TextureFor(const std::shared_ptr<const Texture>& texture) {
    auto [it, added] = textures_.try_emplace(texture.get());
    if (!added && it->second.texture.expired()) glDeleteTextures(1, &it->second.gpu);
    if (added || it->second.texture.expired()) it->second = {texture, Upload(*texture)};
    return it->second.gpu;
}

void GpuCache::DropUnused() {
    std::erase_if(textures_, [](const auto& item) {
        if (!item.second.texture.expired()) return false;
        glDeleteTextures(1, &item.second.gpu);
        return true;
    });
}

}  // namespace zen::render
