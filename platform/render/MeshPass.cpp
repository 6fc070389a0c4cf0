/*
 * Turns a frame's mesh draws into one vertex array and one index array on the CPU, then draws them
 * with one GL call per run of neighbours that share a texture. Draw sorts both lists, Add fills
 * the shared arrays through AddMesh and notes the runs, and DrawRuns replays them after a single
 * upload. Runs are offsets into the shared index array, so both lists have to be added before that
 * upload.
 */
#include "platform/render/MeshPass.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/Gl.h"
#include "platform/render/Light.h"

namespace zen::render {

namespace {

using engine::Color;
using engine::Vector3;

// Marks a mesh vertex that has no entry in vertices_ yet.
constexpr std::uint32_t kUnused = ~std::uint32_t{0};

const Texture* TextureOf(const Material* material) { return material ? material->mainTexture.get() : nullptr; }

// Adding a half before the cut rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128. The clamp comes
// first, so that 1.2 gives 255 instead of leaving the byte's range.
std::uint8_t Byte(float value) { return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

MeshPass::Program::Program(std::string_view defines)
    : program(kMeshShader, defines), viewProjection(program.Location("uViewProjection")) {}

// Needs a current GL context, as does the destructor.
MeshPass::MeshPass() : plain_(""), textured_("#define TEXTURED\n") {
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    // The vertex array remembers its index buffer, so this binding is made while it is bound, and
    // Draw need not repeat it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    constexpr GLsizei kStride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    // GL_TRUE makes the shader read bytes 0 to 255 as 0 to 1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride,
                          reinterpret_cast<const void*>(offsetof(Vertex, tint)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride,
                          reinterpret_cast<const void*>(offsetof(Vertex, emission)));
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
    // Texture comes before depth, so that equal textures become neighbours and merge into one run;
    // near to far holds only within a texture. std::less orders unrelated pointers, which a plain
    // < does not promise.
    std::sort(opaque.begin(), opaque.end(), [](const MeshDraw& a, const MeshDraw& b) {
        const Texture* first = TextureOf(a.material);
        const Texture* second = TextureOf(b.material);
        return first != second ? std::less<const Texture*>{}(first, second) : a.depth < b.depth;
    });
    // Blending depends on order, so depth alone decides here, even where that splits runs:
    // textures A, B, A take three calls.
    std::sort(blended.begin(), blended.end(), [](const MeshDraw& a, const MeshDraw& b) { return a.depth > b.depth; });

    // clear() keeps the capacity, so later frames of the same size need no new allocation.
    vertices_.clear();
    indices_.clear();
    opaqueRuns_.clear();
    blendedRuns_.clear();
    Add(opaque, eye, opaqueRuns_);
    Add(blended, eye, blendedRuns_);
    glBindVertexArray(vertexArray_);
    // Fresh stores each frame, so that the driver never waits for the previous frame's draws.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices_.size() * sizeof(std::uint32_t)), indices_.data(),
                 GL_STREAM_DRAW);
    // Uniform values belong to a program, so both need this frame's matrix.
    for (Program* p : {&plain_, &textured_}) {
        p->program.Use();
        glUniformMatrix4fv(p->viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    }

    DrawOpaqueThenBlended([&] { DrawRuns(opaqueRuns_, cache); }, [&] { DrawRuns(blendedRuns_, cache); });
    glBindVertexArray(0);
}

// Each draw's indices directly follow the previous draw's, so one with the last run's texture
// merely lengthens that run. The run keeps its first draw's material, which is enough because
// DrawRuns takes nothing but the texture from it; colours already sit in the vertices.
void MeshPass::Add(const std::vector<MeshDraw>& draws, Vector3 eye, std::vector<Run>& runs) {
    for (const MeshDraw& draw : draws) {
        const std::size_t firstIndex = indices_.size();
        AddMesh(draw, eye);
        const std::size_t count = indices_.size() - firstIndex;
        if (!runs.empty() && TextureOf(runs.back().material) == TextureOf(draw.material))
            runs.back().indexCount += count;
        else
            runs.push_back({draw.material, firstIndex, count});
    }
}

// Appends the faces of one mesh that look towards the eye. The draw's mesh must not be null, while
// a null material selects the lit kMissingMaterial colour.
void MeshPass::AddMesh(const MeshDraw& draw, Vector3 eye) {
    const Mesh& mesh = *draw.mesh;
    // With the columns' cofactors, cross(M u, M v) = C (u × v) and Cᵀ M = det(M): a face's side
    // towards the eye is worked out on the mesh's own corners, and only corners of faces kept are
    // moved into the world. C is also the normals' matrix up to det(M)'s size and sign.
    const glm::mat3 linear(draw.model);
    const glm::mat3 cofactors(glm::cross(linear[1], linear[2]), glm::cross(linear[2], linear[0]),
                              glm::cross(linear[0], linear[1]));
    const float determinant = glm::dot(linear[0], cofactors[0]);
    // This is the eye in mesh space times the determinant, found without an inverse. With a
    // uniform scale of 2 and the eye 6 units from the mesh's origin, the cofactors scale by 4 and
    // give 24, which is 8 times the local distance 3.
    const Vector3 eyeSide = glm::transpose(cofactors) * (eye - Vector3(draw.model[3]));
    // A mirroring scale turns the faces' sides around.
    const float facing = determinant < 0.0f ? -1.0f : 1.0f;
    // Wiped for each mesh, because entries left by the previous one would point at its corners.
    cornerOf_.assign(mesh.positions().size(), kUnused);

    const bool textured = TextureOf(draw.material) != nullptr;
    const Color color = draw.material ? draw.material->color() : kMissingMaterial;
    const Vector3 emission = draw.material ? draw.material->emission : Vector3(0.0f);
    const bool lit = !draw.material || !draw.material->unlit;
    const Vector3 glow = textured ? Vector3(0.0f) : emission;
    // Only the corners of faces that are kept are lit and sent, each once.
    const auto cornerAt = [&](std::uint32_t i) {
        // A reference, so that the index stored below is found by the next face using this vertex.
        std::uint32_t& corner = cornerOf_[i];
        if (corner != kUnused) return corner;
        corner = static_cast<std::uint32_t>(vertices_.size());
        Vector3 light(1.0f);
        if (lit) {
            // Cofactors keep normals upright under uneven scales: scaling x by 2 turns the
            // direction (1, 1, 0) into (1, 2, 0), as the stretched surface needs. Normalising
            // removes the determinant's size and facing its sign.
            const Vector3 normal = glm::normalize(cofactors * mesh.normals()[i]) * facing;
            light = kAmbient + kLightColor * std::max(glm::dot(normal, kToLight), 0.0f);
        }
        const Vector3 tint = Vector3(color) * light + glow;
        vertices_.push_back({Vector3(draw.model * glm::vec4(mesh.positions()[i], 1.0f)),
                             mesh.uvs()[i],
                             {Byte(tint.x), Byte(tint.y), Byte(tint.z), Byte(color.w)},
                             {Byte(emission.x), Byte(emission.y), Byte(emission.z), 255}});
        return corner;
    };
    const std::vector<Vector3>& positions = mesh.positions();
    const std::vector<std::uint32_t>& triangles = mesh.indices();
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const std::uint32_t a = triangles[i];
        const std::uint32_t b = triangles[i + 1];
        const std::uint32_t c = triangles[i + 2];
        // Faces turned away from the eye are left out here, as GL would cull them only after
        // shading their corners and setting them up.
        const Vector3 at = positions[a];
        const Vector3 out = glm::cross(positions[b] - at, positions[c] - at);
        // Positive means the eye is in front of the face's plane. With no transform and the eye at
        // z = -3, a cube's face at z = -0.5 looking down -z gives 2.5 and stays, while the one at
        // z = 0.5 gives -3.5 and goes. Faces seen edge-on or without area give 0 and are dropped
        // too.
        if (glm::dot(out, eyeSide - determinant * at) * facing <= 0.0f) continue;
        // Read backwards, a mirrored face's corners turn clockwise again.
        for (std::uint32_t corner : {a, facing < 0.0f ? c : b, facing < 0.0f ? b : c})
            indices_.push_back(cornerAt(corner));
    }
}

// Relies on Draw having bound the vertex array, uploaded the buffers and set both programs'
// matrices.
void MeshPass::DrawRuns(const std::vector<Run>& runs, GpuCache& cache) {
    for (const Run& run : runs) {
        const Texture* texture = TextureOf(run.material);
        (texture ? textured_ : plain_).program.Use();
        if (texture) glBindTexture(GL_TEXTURE_2D, cache.TextureFor(run.material->mainTexture));
        // With an index buffer bound, GL takes the pointer as a byte offset: a run starting at
        // index 6 begins at byte 24.
        glDrawElements(GL_TRIANGLES, GLsizei(run.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(run.firstIndex * sizeof(std::uint32_t)));
    }
}

}  // namespace zen::render
