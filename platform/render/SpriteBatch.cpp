/*
 * Gathers quads on the CPU and draws them in runs that share one style and one matrix. Add
 * collects vertices until a different style arrives; then, or at Begin or an explicit Flush, Flush
 * picks a shader program, copies the vertices into a streaming buffer through Append, aims the
 * attributes at them with PointAt and issues indexed draws. The constructor fills the index buffer
 * once for all draws. What was added last stays undrawn until the next flush, so a frame has to
 * end with one. The GL context must be current throughout.
 */
#include "platform/render/SpriteBatch.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/Gl.h"

namespace zen::render {

namespace {
// 16-bit indices reach this many quads per draw call.
constexpr std::size_t kMaxQuads = 16384;
// The vertex store's size: many frames of a level's particles, lines and UI.
constexpr std::size_t kStreamBytes = std::size_t{1} << 20;
}  // namespace

void AddQuad(std::vector<SpriteVertex>& out, const SpriteVertex& a, const SpriteVertex& b, const SpriteVertex& c,
             const SpriteVertex& d) {
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
    out.push_back(d);
}

SpriteBatch::Program::Program(std::string_view defines)
    : program(kSpriteShader, defines),
      viewProjection(program.Location("uViewProjection")),
      outlineWidth(program.Location("uOutlineWidth")),
      outlineColor(program.Location("uOutlineColor")) {}

SpriteBatch::SpriteBatch() : solid_(""), textured_("#define TEXTURED\n"), text_("#define DISTANCE_FIELD\n") {
    std::vector<std::uint16_t> indices;
    indices.reserve(kMaxQuads * 6);
    for (std::size_t q = 0; q < kMaxQuads; ++q) {
        // The last quad starts at 16383 * 4 = 65532, so its corners end at 65535, the largest
        // 16-bit index; a larger kMaxQuads would wrap around.
        const auto first = static_cast<std::uint16_t>(q * 4);
        // Both triangles share the diagonal from the first corner to the third: quad 1 gives 4, 5,
        // 6 and 4, 6, 7.
        for (int corner : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<std::uint16_t>(first + corner));
    }
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    // The vertex array remembers this binding, so Flush reaches the indices by binding the vertex
    // array alone. The GL_ARRAY_BUFFER binding is not part of it and is made again there.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    for (GLuint attribute = 0; attribute < 3; ++attribute) glEnableVertexAttribArray(attribute);
    glBindVertexArray(0);
}

SpriteBatch::~SpriteBatch() {
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
}

void SpriteBatch::Begin(const glm::mat4& viewProjection) {
    Flush();
    matrix_ = viewProjection;
}

void SpriteBatch::Add(std::span<const SpriteVertex> quads, const SpriteStyle& style) {
    if (quads.empty()) return;
    // What is gathered belongs to the old style, so it must be drawn before style_ changes.
    if (!(style == style_)) Flush();
    style_ = style;
    vertices_.insert(vertices_.end(), quads.begin(), quads.end());
}

void SpriteBatch::Flush() {
    if (vertices_.empty()) return;
    // The distance field is tested first, so a text style takes text_ even though it has a texture
    // too.
    const Program& p = style_.distanceField ? text_ : style_.texture ? textured_ : solid_;
    p.program.Use();
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(matrix_));
    if (style_.distanceField) {
        glUniform1f(p.outlineWidth, style_.outlineWidth);
        glUniform4fv(p.outlineColor, 1, glm::value_ptr(style_.outlineColor));
    }
    if (style_.texture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, style_.texture);
    }
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // Steps in vertices, four to a quad: 20000 quads go as 16384 and then 3616, and each chunk
    // uses the indices from 0 again because PointAt moves the attributes to its start.
    for (std::size_t first = 0; first < vertices_.size(); first += kMaxQuads * 4) {
        const std::size_t count = std::min(vertices_.size() - first, kMaxQuads * 4);
        PointAt(Append(vertices_.data() + first, count * sizeof(SpriteVertex)));
        glDrawElements(GL_TRIANGLES, GLsizei(count / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    }
    glBindVertexArray(0);
    vertices_.clear();
}

std::size_t SpriteBatch::Append(const void* data, std::size_t bytes) {
    // Quads go after those already sent, into a part of the store no draw reads, so the write
    // waits for nothing; a full store is swapped for a fresh one, which the driver gives at once.
    if (streamUsed_ + bytes > streamSize_) {
        // The size starts at 0, so the first call comes here too. A full chunk of 65536 vertices
        // at 36 bytes or more exceeds kStreamBytes; the store then grows to fit and never shrinks.
        streamSize_ = std::max(streamSize_, std::max(bytes, kStreamBytes));
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(streamSize_), nullptr, GL_STREAM_DRAW);
        streamUsed_ = 0;
    }
    const std::size_t offset = streamUsed_;
    streamUsed_ += bytes;
    if constexpr (kWebGl) {
        // WebGL maps no buffers; it copies what it is given.
        glBufferSubData(GL_ARRAY_BUFFER, GLintptr(offset), GLsizeiptr(bytes), data);
        return offset;
    }
    void* to = glMapBufferRange(GL_ARRAY_BUFFER, GLintptr(offset), GLsizeiptr(bytes),
                                GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
    if (to) {
        std::memcpy(to, data, bytes);
        glUnmapBuffer(GL_ARRAY_BUFFER);
    }
    return offset;
}

// glVertexAttribPointer records the buffer bound to GL_ARRAY_BUFFER at the call, so the vertex
// store and the vertex array must both be bound here.
void SpriteBatch::PointAt(std::size_t offset) {
    constexpr GLsizei kStride = sizeof(SpriteVertex);
    const auto at = [offset](std::size_t field) { return reinterpret_cast<const void*>(offset + field); };
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, at(offsetof(SpriteVertex, position)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kStride, at(offsetof(SpriteVertex, uv)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kStride, at(offsetof(SpriteVertex, color)));
}

}  // namespace zen::render
