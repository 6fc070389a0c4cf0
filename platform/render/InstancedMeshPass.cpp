/*
 * Draws meshes as instances: Draw sorts the two lists, Add turns them into instance records and
 * groups, Upload sends the changed records, and DrawGroups issues one call per group. Opaque and
 * blended instances share one buffer, so a group's first index counts from the start of both.
 * Groups point into the caller's lists, which must therefore stay unchanged from Add until the
 * last DrawGroups.
 */
#include "platform/render/InstancedMeshPass.h"

#include <algorithm>
#include <functional>
#include <glm/gtc/type_ptr.hpp>
#include <tuple>

#include "platform/render/Gl.h"
#include "platform/render/Light.h"

namespace zen::render {

namespace {

using engine::Vector3;

const Texture* TextureOf(const Material* material) { return material ? material->mainTexture.get() : nullptr; }

// A negative determinant means an odd number of flipped axes: scale (-1, 1, 1) gives -1 and
// mirrors, (-1, -1, 1) gives 1 and does not.
bool Mirrors(const glm::mat4& model) { return glm::determinant(glm::mat3(model)) < 0.0f; }

/// Draws that may share a call when they follow each other.
bool SameCall(const MeshDraw& a, const MeshDraw& b) {
    // The materials themselves may differ as long as their texture agrees, since colour, emission
    // and the lit flag travel with each instance.
    return a.mesh == b.mesh && TextureOf(a.material) == TextureOf(b.material) && Mirrors(a.model) == Mirrors(b.model);
}

// Attribute numbers, as the shader names them.
constexpr GLuint kPosition = 0, kNormal = 1, kUv = 2, kFirstRow = 3, kColor = 6, kEmission = 7;

}  // namespace

InstancedMeshPass::Program::Program(std::string_view defines)
    : program(kInstancedMeshShader, defines), viewProjection(program.Location("uViewProjection")) {
    // Uniforms go to the program in use and stay with it, so the light is set once here and only
    // the view projection in each Draw.
    program.Use();
    glUniform3fv(program.Location("uToLight"), 1, glm::value_ptr(kToLight));
    glUniform3fv(program.Location("uLightColor"), 1, glm::value_ptr(kLightColor));
    glUniform3fv(program.Location("uAmbient"), 1, glm::value_ptr(kAmbient));
}

InstancedMeshPass::InstancedMeshPass() : plain_(""), textured_("#define TEXTURED\n") {
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &instanceBuffer_);
    glBindVertexArray(vertexArray_);
    for (GLuint attribute = kPosition; attribute <= kEmission; ++attribute) glEnableVertexAttribArray(attribute);
    // A divisor of 1 advances these attributes per instance instead of per corner. The vertex
    // array keeps both this and the enabling.
    for (GLuint attribute = kFirstRow; attribute <= kEmission; ++attribute) glVertexAttribDivisor(attribute, 1);
    glBindVertexArray(0);
}

InstancedMeshPass::~InstancedMeshPass() {
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteBuffers(1, &instanceBuffer_);
}

void InstancedMeshPass::Draw(std::vector<MeshDraw>& opaque, std::vector<MeshDraw>& blended,
                             const glm::mat4& viewProjection, Vector3, GpuCache& cache) {
    if (opaque.empty() && blended.empty()) return;
    // A steady order from frame to frame, so that a scene standing still uploads nothing.
    const auto key = [](const MeshDraw& d) {
        return std::tuple(TextureOf(d.material) != nullptr, TextureOf(d.material), Mirrors(d.model), d.mesh.get());
    };
    // Add merges only neighbours, so sorting by what SameCall compares puts opaque draws that can
    // share a call side by side.
    std::stable_sort(opaque.begin(), opaque.end(), [&](const MeshDraw& a, const MeshDraw& b) {
        const auto first = key(a), second = key(b);
        return std::less<decltype(first)>{}(first, second);
    });
    // Blending needs the farthest first, so these are not sorted by mesh or texture; equal depths
    // keep their incoming order.
    std::stable_sort(blended.begin(), blended.end(),
                     [](const MeshDraw& a, const MeshDraw& b) { return a.depth > b.depth; });
    instances_.clear();
    opaqueGroups_.clear();
    blendedGroups_.clear();
    Add(opaque, opaqueGroups_);
    Add(blended, blendedGroups_);
    Upload();
    for (Program* p : {&plain_, &textured_}) {
        p->program.Use();
        glUniformMatrix4fv(p->viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    }

    glBindVertexArray(vertexArray_);
    DrawOpaqueThenBlended([&] { DrawGroups(opaqueGroups_, cache); }, [&] { DrawGroups(blendedGroups_, cache); });
    // A mirrored last group leaves GL_CCW set, which would carry over to whatever is drawn next.
    glFrontFace(GL_CW);
    glBindVertexArray(0);
}

void InstancedMeshPass::Add(const std::vector<MeshDraw>& draws, std::vector<Group>& groups) {
    for (const MeshDraw& draw : draws) {
        // glm stores columns, so the transpose yields rows. The fourth row, 0 0 0 1 for an affine
        // matrix, is left out; a move by 5 along x ends up in rows[0].w.
        const glm::mat4 rows = glm::transpose(draw.model);
        const Material* material = draw.material;
        const Vector3 emission = material ? material->emission : Vector3(0.0f);
        const bool lit = !material || !material->unlit;
        instances_.push_back({{rows[0], rows[1], rows[2]},
                              material ? material->color() : kMissingMaterial,
                              glm::vec4(emission, lit ? 1.0f : 0.0f)});
        if (!groups.empty() && SameCall(*groups.back().draw, draw))
            ++groups.back().count;
        else
            groups.push_back({&draw, Mirrors(draw.model), instances_.size() - 1, 1});
    }
}

void InstancedMeshPass::Upload() {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // From an empty start, 40 instances make room for 80 and 10 make room for 64. The new store
    // has no defined contents, so uploaded_ is cleared and every instance is sent.
    if (instances_.size() > capacity_) {
        // Room to grow, so that a scene gaining a few objects keeps its store.
        capacity_ = std::max<std::size_t>(instances_.size() * 2, 64);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_ * sizeof(Instance)), nullptr, GL_DYNAMIC_DRAW);
        uploaded_.clear();
    }
    // Each run of instances that differ from what the buffer holds.
    const std::size_t kept = std::min(uploaded_.size(), instances_.size());
    // With 5 instances of which 1, 2 and 4 differ, two uploads go out: [1, 3) and [4, 5).
    // Instances at or past `kept` count as changed.
    for (std::size_t i = 0; i < instances_.size();) {
        if (i < kept && instances_[i] == uploaded_[i]) {
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < instances_.size() && (end >= kept || !(instances_[end] == uploaded_[end]))) ++end;
        glBufferSubData(GL_ARRAY_BUFFER, GLintptr(i * sizeof(Instance)), GLsizeiptr((end - i) * sizeof(Instance)),
                        instances_.data() + i);
        i = end;
    }
    // A shorter list shortens this record too, so instances added back later are sent again even
    // if their old bytes are still in the store.
    uploaded_ = instances_;
}

void InstancedMeshPass::DrawGroups(const std::vector<Group>& groups, GpuCache& cache) {
    constexpr GLsizei kCorner = 8 * sizeof(float);
    constexpr GLsizei kStride = sizeof(Instance);
    for (const Group& group : groups) {
        const Texture* texture = TextureOf(group.draw->material);
        (texture ? textured_ : plain_).program.Use();
        if (texture) glBindTexture(GL_TEXTURE_2D, cache.TextureFor(group.draw->material->mainTexture));
        const GpuCache::MeshBuffers& mesh = cache.MeshFor(group.draw->mesh);
        // glVertexAttribPointer captures the array buffer bound at that moment, so the mesh's
        // buffer is bound before its three attributes and the instance buffer before the rest.
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
        glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, kCorner, nullptr);
        glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, kCorner, reinterpret_cast<const void*>(3 * sizeof(float)));
        glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, kCorner, reinterpret_cast<const void*>(6 * sizeof(float)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
        // No base instance in GL 3.3 or ES 3.0: the instance attributes start at the group's first.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // An instance takes 80 bytes, so a group starting at instance 3 has base 240 and finds its
        // second row at 256.
        const std::size_t base = group.first * sizeof(Instance);
        for (GLuint row = 0; row < 3; ++row)
            glVertexAttribPointer(kFirstRow + row, 4, GL_FLOAT, GL_FALSE, kStride,
                                  reinterpret_cast<const void*>(base + offsetof(Instance, rows) + row * sizeof(glm::vec4)));
        glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, kStride,
                              reinterpret_cast<const void*>(base + offsetof(Instance, color)));
        glVertexAttribPointer(kEmission, 4, GL_FLOAT, GL_FALSE, kStride,
                              reinterpret_cast<const void*>(base + offsetof(Instance, emission)));
        // Faces run clockwise from their front; a mirroring scale makes them run the other way.
        glFrontFace(group.mirrored ? GL_CCW : GL_CW);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(group.count));
    }
}

}  // namespace zen::render
