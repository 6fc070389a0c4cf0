#include "platform/render/GpuCache.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

namespace zen::render {

namespace {

void Delete(const GpuMesh& mesh) {
    glDeleteVertexArrays(1, &mesh.vertexArray);
    glDeleteBuffers(1, &mesh.vertices);
    glDeleteBuffers(1, &mesh.indices);
}

GpuMesh Upload(const Mesh& mesh) {
    // Interleaved: position, normal, uv.
    std::vector<float> data;
    data.reserve(mesh.positions().size() * 8);
    for (std::size_t i = 0; i < mesh.positions().size(); ++i) {
        const auto& p = mesh.positions()[i];
        const auto& n = mesh.normals()[i];
        const auto& uv = mesh.uvs()[i];
        for (float f : {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y}) data.push_back(f);
    }
    GpuMesh gpu;
    gpu.indexCount = static_cast<std::int32_t>(mesh.indices().size());
    glGenVertexArrays(1, &gpu.vertexArray);
    glBindVertexArray(gpu.vertexArray);
    glGenBuffers(1, &gpu.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &gpu.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices().size() * sizeof(std::uint32_t)),
                 mesh.indices().data(), GL_STATIC_DRAW);
    constexpr GLsizei kStride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(6 * sizeof(float)));
    // Attributes 3 to 11 take one model and normal matrix, colour and emission per instance; the
    // mesh pass points them at its instance buffer before each draw.
    for (GLuint attribute = 3; attribute <= 11; ++attribute) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribDivisor(attribute, 1);
    }
    glBindVertexArray(0);
    return gpu;
}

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

template <class Map, class Asset, class Make, class Drop>
const auto& Find(Map& map, const std::shared_ptr<const Asset>& asset, Make make, Drop drop) {
    auto [it, added] = map.try_emplace(asset.get());
    if (!added && it->second.asset.expired()) drop(it->second.gpu);
    if (added || it->second.asset.expired()) it->second = {asset, make(*asset)};
    return it->second.gpu;
}

void DeleteTexture(const GLuint& id) { glDeleteTextures(1, &id); }

}  // namespace

GpuCache::~GpuCache() {
    for (const auto& [key, entry] : meshes_) Delete(entry.gpu);
    for (const auto& [key, entry] : textures_) DeleteTexture(entry.gpu);
}

const GpuMesh& GpuCache::MeshFor(const std::shared_ptr<const Mesh>& mesh) {
    return Find(
        meshes_, mesh, [](const Mesh& m) { return Upload(m); }, Delete);
}

unsigned int GpuCache::TextureFor(const std::shared_ptr<const Texture>& texture) {
    return Find(
        textures_, texture, [](const Texture& t) { return Upload(t); }, DeleteTexture);
}

void GpuCache::DropUnused() {
    std::erase_if(meshes_, [](const auto& item) {
        if (!item.second.asset.expired()) return false;
        Delete(item.second.gpu);
        return true;
    });
    std::erase_if(textures_, [](const auto& item) {
        if (!item.second.asset.expired()) return false;
        DeleteTexture(item.second.gpu);
        return true;
    });
}

}  // namespace zen::render
