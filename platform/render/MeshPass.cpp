#include "platform/render/MeshPass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <glm/gtc/type_ptr.hpp>

namespace zen::render {

namespace {

using engine::Color;
using engine::Vector3;

// One light from above, a little from the left and from the camera's side, and a soft fill.
const Vector3 kToLight = glm::normalize(Vector3(-0.35f, 0.85f, -0.45f));
const Vector3 kLightColor{0.62f, 0.6f, 0.56f};
const Vector3 kAmbient{0.42f, 0.44f, 0.5f};
const Color kMissingMaterial{1.0f, 0.0f, 1.0f, 1.0f};

// Per corner: the position and normal in the world, the uv, the colour, then the emission with 1
// for lit or 0 for unlit (attributes 0 to 4).
constexpr GLint kAttributeSizes[] = {3, 3, 2, 4, 4};
constexpr std::size_t kVertexFloats = 3 + 3 + 2 + 4 + 4;
constexpr GLsizei kStride = kVertexFloats * sizeof(float);

const Texture* TextureOf(const Material* material) { return material ? material->mainTexture.get() : nullptr; }

/// Appends the mesh's corners moved into the world.
void AddCorners(const MeshDraw& draw, std::vector<float>& out) {
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(draw.model)));
    const Color color = draw.material ? draw.material->color() : kMissingMaterial;
    const Vector3 emission = draw.material ? draw.material->emission : Vector3(0.0f);
    const float lit = draw.material && draw.material->unlit ? 0.0f : 1.0f;
    const Mesh& mesh = *draw.mesh;
    const std::size_t first = out.size();
    out.resize(first + mesh.positions().size() * kVertexFloats);
    float* corner = out.data() + first;
    for (std::size_t i = 0; i < mesh.positions().size(); ++i, corner += kVertexFloats) {
        const Vector3 position = Vector3(draw.model * glm::vec4(mesh.positions()[i], 1.0f));
        const Vector3 normal = normals * mesh.normals()[i];
        const float values[kVertexFloats] = {position.x,      position.y,      position.z, normal.x, normal.y, normal.z,
                                             mesh.uvs()[i].x, mesh.uvs()[i].y, color.x,    color.y,  color.z,  color.w,
                                             emission.x,      emission.y,      emission.z, lit};
        std::copy(std::begin(values), std::end(values), corner);
    }
}

Vector3 PositionOf(const std::vector<float>& vertices, std::uint32_t corner) {
    const float* p = &vertices[std::size_t(corner) * kVertexFloats];
    return {p[0], p[1], p[2]};
}

}  // namespace

MeshPass::Program::Program(std::string_view defines)
    : program(kMeshShader, defines), viewProjection(program.Location("uViewProjection")) {
    program.Use();
    glUniform3fv(program.Location("uToLight"), 1, glm::value_ptr(kToLight));
    glUniform3fv(program.Location("uLightColor"), 1, glm::value_ptr(kLightColor));
    glUniform3fv(program.Location("uAmbient"), 1, glm::value_ptr(kAmbient));
}

MeshPass::MeshPass() : plain_(""), textured_("#define TEXTURED\n") {
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    std::size_t offset = 0;
    for (GLuint attribute = 0; attribute < std::size(kAttributeSizes); ++attribute) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribPointer(attribute, kAttributeSizes[attribute], GL_FLOAT, GL_FALSE, kStride,
                              reinterpret_cast<const void*>(offset));
        offset += std::size_t(kAttributeSizes[attribute]) * sizeof(float);
    }
    glBindVertexArray(0);
}

MeshPass::~MeshPass() {
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
}

void MeshPass::Draw(std::vector<MeshDraw>& opaque, std::vector<MeshDraw>& blended, const glm::mat4& viewProjection,
                    Vector3 eye, GpuCache& cache) {
    if (opaque.empty() && blended.empty()) return;
    std::sort(opaque.begin(), opaque.end(), [](const MeshDraw& a, const MeshDraw& b) {
        const Texture* first = TextureOf(a.material);
        const Texture* second = TextureOf(b.material);
        return first != second ? std::less<const Texture*>{}(first, second) : a.depth < b.depth;
    });
    std::sort(blended.begin(), blended.end(), [](const MeshDraw& a, const MeshDraw& b) { return a.depth > b.depth; });

    vertices_.clear();
    indices_.clear();
    opaqueRuns_.clear();
    blendedRuns_.clear();
    Add(opaque, eye, opaqueRuns_);
    Add(blended, eye, blendedRuns_);
    glBindVertexArray(vertexArray_);
    // Fresh stores each frame, so that the driver never waits for the previous frame's draws.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(float)), vertices_.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices_.size() * sizeof(std::uint32_t)), indices_.data(),
                 GL_STREAM_DRAW);
    for (Program* p : {&plain_, &textured_}) {
        p->program.Use();
        glUniformMatrix4fv(p->viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    DrawRuns(opaqueRuns_, cache);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawRuns(blendedRuns_, cache);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void MeshPass::Add(const std::vector<MeshDraw>& draws, Vector3 eye, std::vector<Run>& runs) {
    for (const MeshDraw& draw : draws) {
        const auto base = static_cast<std::uint32_t>(vertices_.size() / kVertexFloats);
        AddCorners(draw, vertices_);
        // A mirroring scale turns the corners' order around; reading each triangle backwards
        // turns it back.
        const bool mirrored = glm::determinant(glm::mat3(draw.model)) < 0.0f;
        const std::size_t firstIndex = indices_.size();
        const std::vector<std::uint32_t>& triangles = draw.mesh->indices();
        for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
            const std::uint32_t a = base + triangles[i];
            const std::uint32_t b = base + triangles[mirrored ? i + 2 : i + 1];
            const std::uint32_t c = base + triangles[mirrored ? i + 1 : i + 2];
            // Faces turned away from the eye are left out here, as GL would cull them only after
            // shading their corners and setting them up.
            const Vector3 at = PositionOf(vertices_, a);
            const Vector3 out = glm::cross(PositionOf(vertices_, b) - at, PositionOf(vertices_, c) - at);
            if (glm::dot(out, eye - at) <= 0.0f) continue;
            for (std::uint32_t corner : {a, b, c}) indices_.push_back(corner);
        }
        const std::size_t count = indices_.size() - firstIndex;
        if (!runs.empty() && TextureOf(runs.back().material) == TextureOf(draw.material))
            runs.back().indexCount += count;
        else
            runs.push_back({draw.material, firstIndex, count});
    }
}

void MeshPass::DrawRuns(const std::vector<Run>& runs, GpuCache& cache) {
    for (const Run& run : runs) {
        const Texture* texture = TextureOf(run.material);
        (texture ? textured_ : plain_).program.Use();
        if (texture) glBindTexture(GL_TEXTURE_2D, cache.TextureFor(run.material->mainTexture));
        glDrawElements(GL_TRIANGLES, GLsizei(run.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(run.firstIndex * sizeof(std::uint32_t)));
    }
}

}  // namespace zen::render
