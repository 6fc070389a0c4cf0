#include "platform/render/MeshPass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>
#include <tuple>

namespace zen::render {

namespace {

using engine::Color;
using engine::Vector3;

// One light from above, a little from the left and from the camera's side, and a soft fill.
const Vector3 kToLight = glm::normalize(Vector3(-0.35f, 0.85f, -0.45f));
const Vector3 kLightColor{0.62f, 0.6f, 0.56f};
const Vector3 kAmbient{0.42f, 0.44f, 0.5f};
const Color kMissingMaterial{1.0f, 0.0f, 1.0f, 1.0f};

// Per instance: the model matrix, the normal matrix, the colour, then the emission with 1 for lit or
// 0 for unlit (attributes 3 to 6, 7 to 9, 10 and 11).
constexpr std::size_t kInstanceFloats = 16 + 9 + 4 + 4;
constexpr GLsizei kInstanceStride = kInstanceFloats * sizeof(float);
constexpr GLuint kFirstInstanceAttribute = 3;
constexpr GLuint kLastInstanceAttribute = 11;

bool Mirrored(const glm::mat4& model) { return glm::determinant(glm::mat3(model)) < 0.0f; }

const Texture* TextureOf(const MeshDraw& draw) { return draw.material ? draw.material->mainTexture.get() : nullptr; }

/// Draws that one instanced call can take together.
bool SameRun(const MeshDraw& a, const MeshDraw& b) {
    return TextureOf(a) == TextureOf(b) && a.mesh == b.mesh && Mirrored(a.model) == Mirrored(b.model);
}

void AddInstance(const MeshDraw& draw, std::vector<float>& out) {
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(draw.model)));
    const Color color = draw.material ? draw.material->color() : kMissingMaterial;
    const Vector3 emission = draw.material ? draw.material->emission : Vector3(0.0f);
    const float lit = draw.material && draw.material->unlit ? 0.0f : 1.0f;
    for (const float* p = glm::value_ptr(draw.model); p != glm::value_ptr(draw.model) + 16; ++p) out.push_back(*p);
    for (const float* p = glm::value_ptr(normals); p != glm::value_ptr(normals) + 9; ++p) out.push_back(*p);
    for (float f : {color.x, color.y, color.z, color.w, emission.x, emission.y, emission.z, lit}) out.push_back(f);
}

}  // namespace

MeshPass::Program::Program(std::string_view defines)
    : program(kMeshShader, defines), viewProjection(program.Location("uViewProjection")) {
    program.Use();
    glUniform3fv(program.Location("uToLight"), 1, glm::value_ptr(kToLight));
    glUniform3fv(program.Location("uLightColor"), 1, glm::value_ptr(kLightColor));
    glUniform3fv(program.Location("uAmbient"), 1, glm::value_ptr(kAmbient));
}

MeshPass::MeshPass() : plain_(""), textured_("#define TEXTURED\n") { glGenBuffers(1, &instances_); }

MeshPass::~MeshPass() { glDeleteBuffers(1, &instances_); }

void MeshPass::Draw(std::vector<MeshDraw>& opaque, std::vector<MeshDraw>& blended, const glm::mat4& viewProjection,
                    GpuCache& cache) {
    if (opaque.empty() && blended.empty()) return;
    // Near to far within each run, so that the depth test spares the shading of hidden pixels.
    std::sort(opaque.begin(), opaque.end(), [](const MeshDraw& a, const MeshDraw& b) {
        return std::tuple(TextureOf(a), a.mesh.get(), Mirrored(a.model), a.depth) <
               std::tuple(TextureOf(b), b.mesh.get(), Mirrored(b.model), b.depth);
    });
    std::sort(blended.begin(), blended.end(), [](const MeshDraw& a, const MeshDraw& b) { return a.depth > b.depth; });

    instanceData_.clear();
    for (const auto* list : {&opaque, &blended}) {
        for (const MeshDraw& draw : *list) AddInstance(draw, instanceData_);
    }
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceData_.size() * sizeof(float)), instanceData_.data(),
                 GL_STREAM_DRAW);
    for (Program* p : {&plain_, &textured_}) {
        p->program.Use();
        glUniformMatrix4fv(p->viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    DrawRuns(opaque, 0, cache);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawRuns(blended, opaque.size(), cache);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void MeshPass::DrawRuns(const std::vector<MeshDraw>& draws, std::size_t firstInstance, GpuCache& cache) {
    for (std::size_t first = 0; first < draws.size();) {
        const MeshDraw& draw = draws[first];
        std::size_t count = 1;
        // Blended draws keep their order from far to near, so only neighbours join a run.
        while (first + count < draws.size() && SameRun(draw, draws[first + count])) ++count;

        const Texture* texture = TextureOf(draw);
        (texture ? textured_ : plain_).program.Use();
        if (texture) glBindTexture(GL_TEXTURE_2D, cache.TextureFor(draw.material->mainTexture));

        const GpuMesh& gpu = cache.MeshFor(draw.mesh);
        glBindVertexArray(gpu.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, instances_);
        std::size_t offset = (firstInstance + first) * kInstanceStride;
        for (GLuint attribute = kFirstInstanceAttribute; attribute <= kLastInstanceAttribute; ++attribute) {
            // The normal matrix's three columns have three floats each; everything else four.
            const GLint size = attribute >= 7 && attribute <= 9 ? 3 : 4;
            glVertexAttribPointer(attribute, size, GL_FLOAT, GL_FALSE, kInstanceStride,
                                  reinterpret_cast<const void*>(offset));
            offset += std::size_t(size) * sizeof(float);
        }
        // A mirroring scale turns the corners' order around.
        glFrontFace(Mirrored(draw.model) ? GL_CCW : GL_CW);
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(count));
        first += count;
    }
}

}  // namespace zen::render
