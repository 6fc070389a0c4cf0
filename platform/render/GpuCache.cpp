/*
 * Copies textures and meshes into GL on first request and hands back the same names while the
 * asset lives. Both maps are keyed by the asset's address, with a weak pointer beside the GL names
 * to tell a living asset from a new one at a reused address. Names are freed when such an entry is
 * replaced, in DropUnused or in the destructor, all of which need the context current.
 */
#include "platform/render/GpuCache.h"

#include <algorithm>
#include <vector>

#include "platform/engine/StartUpLog.h"
#include "platform/render/Gl.h"
#include "platform/render/MipChain.h"

namespace zen::render {

namespace {

GLuint Upload(const Texture& texture) {
    const engine::StartUpLog::Part timed("texture uploads");
    const Bitmap& pixels = texture.pixels();
    // GL's first row is the bottom one (v = 0); bitmaps start at the top.
    const std::size_t row = std::size_t(pixels.width) * 4;
    // For a height of 3, output row 0 comes from bitmap row 2, row 1 from row 1 and row 2 from row
    // 0.
    std::vector<std::uint8_t> flipped(pixels.rgba.size());
    for (int y = 0; y < pixels.height; ++y)
        std::copy_n(pixels.rgba.begin() + std::ptrdiff_t(std::size_t(pixels.height - 1 - y) * row), row,
                    flipped.begin() + std::ptrdiff_t(std::size_t(y) * row));
    GLuint id = 0;
    glGenTextures(1, &id);
    // UploadMipmapped is given no name, so the texture must be bound before it.
    glBindTexture(GL_TEXTURE_2D, id);
    UploadMipmapped(std::move(flipped), pixels.width, pixels.height);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

GpuCache::MeshBuffers Upload(const Mesh& mesh) {
    std::vector<float> corners;
    corners.reserve(mesh.positions().size() * 8);
    // Normals and uvs are read at the position's index, so both must be at least as long as
    // positions. 24 corners give 192 floats.
    for (std::size_t i = 0; i < mesh.positions().size(); ++i) {
        const engine::Vector3 p = mesh.positions()[i], n = mesh.normals()[i];
        const engine::Vector2 uv = mesh.uvs()[i];
        for (float f : {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y}) corners.push_back(f);
    }
    // The corners through the copy target, which no vertex array or draw keeps, so that no binding
    // changes. The indices go through the element target, which the vertex array bound now keeps, so
    // its binding is put back: WebGL lets a buffer first bound elsewhere never hold indices.
    GpuCache::MeshBuffers buffers;
    glGenBuffers(1, &buffers.vertices);
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffers.vertices);
    glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(corners.size() * sizeof(float)), corners.data(), GL_STATIC_DRAW);
    GLint boundIndices = 0;
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &boundIndices);
    glGenBuffers(1, &buffers.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices().size() * sizeof(std::uint32_t)),
                 mesh.indices().data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, GLuint(boundIndices));
    buffers.indexCount = int(mesh.indices().size());
    return buffers;
}

void Delete(const GpuCache::MeshBuffers& buffers) {
    glDeleteBuffers(1, &buffers.vertices);
    glDeleteBuffers(1, &buffers.indices);
}

}  // namespace

GpuCache::~GpuCache() {
    for (const auto& [key, entry] : textures_) glDeleteTextures(1, &entry.gpu);
    for (const auto& [key, entry] : meshes_) Delete(entry.gpu);
}

unsigned int GpuCache::TextureFor(const std::shared_ptr<const Texture>& texture) {
    auto [it, added] = textures_.try_emplace(texture.get());
    // A new texture can find a dead one's entry at the same address. The old name is deleted
    // first; the weak pointer still reads expired, so the next line uploads and replaces the
    // entry.
    if (!added && it->second.texture.expired()) glDeleteTextures(1, &it->second.gpu);
    if (added || it->second.texture.expired()) it->second = {texture, Upload(*texture)};
    return it->second.gpu;
}

// Works as TextureFor does. The reference points into the map: adding other meshes leaves it
// valid, but once the mesh has died DropUnused erases it.
const GpuCache::MeshBuffers& GpuCache::MeshFor(const std::shared_ptr<const Mesh>& mesh) {
    auto [it, added] = meshes_.try_emplace(mesh.get());
    if (!added && it->second.mesh.expired()) Delete(it->second.gpu);
    if (added || it->second.mesh.expired()) it->second = {mesh, Upload(*mesh)};
    return it->second.gpu;
}

// An entry holds only bare GL names, so they must be deleted before the entry is erased or nothing
// could free them later.
void GpuCache::DropUnused() {
    std::erase_if(textures_, [](const auto& item) {
        if (!item.second.texture.expired()) return false;
        glDeleteTextures(1, &item.second.gpu);
        return true;
    });
    std::erase_if(meshes_, [](const auto& item) {
        if (!item.second.mesh.expired()) return false;
        Delete(item.second.gpu);
        return true;
    });
}

}  // namespace zen::render
