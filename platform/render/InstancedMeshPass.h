#pragma once
// The GPU path's meshes: each mesh's corners stay in GL buffers (GpuCache) and every object is an
// instance of its mesh, its model matrix, colour and emission in one buffer of instances; the
// corners are lit in the vertex shader. Opaque objects that share a mesh, a texture and a side
// (a mirroring scale turns faces around) are one instanced call; blended ones go from far to near,
// neighbours with the same mesh and texture in one call. Only the instances that changed since the
// last frame are uploaded again, so a course standing still costs no upload.
#include <cstddef>
#include <vector>

#include "platform/render/GlProgram.h"
#include "platform/render/DrawPasses.h"

namespace zen::render {

class InstancedMeshPass final : public MeshDrawer {
public:
    /// Throws RenderError when a shader does not compile.
    InstancedMeshPass();
    ~InstancedMeshPass() override;
    InstancedMeshPass(const InstancedMeshPass&) = delete;
    InstancedMeshPass& operator=(const InstancedMeshPass&) = delete;

    void Draw(std::vector<MeshDraw>& opaque, std::vector<MeshDraw>& blended, const glm::mat4& viewProjection,
              engine::Vector3 eye, GpuCache& cache) override;

private:
    struct Program {
        explicit Program(std::string_view defines);
        GlProgram program;
        int viewProjection;
    };
    /// What the shader reads per instance.
    struct Instance {
        glm::vec4 rows[3];
        engine::Color color;
        glm::vec4 emission;  ///< w: 1 lit, 0 unlit
        friend bool operator==(const Instance&, const Instance&) = default;
    };
    /// Instances [first, first + count) of one mesh drawn in one call.
    struct Group {
        const MeshDraw* draw;  // the first: its mesh and material
        bool mirrored;
        std::size_t first;
        std::size_t count;
    };
    void Add(const std::vector<MeshDraw>& draws, std::vector<Group>& groups);
    void Upload();
    void DrawGroups(const std::vector<Group>& groups, GpuCache& cache);

    Program plain_;
    Program textured_;
    unsigned int vertexArray_ = 0;
    unsigned int instanceBuffer_ = 0;
    std::size_t capacity_ = 0;  // instances the buffer's store holds
    std::vector<Instance> instances_;
    std::vector<Instance> uploaded_;  // what the buffer holds
    std::vector<Group> opaqueGroups_;
    std::vector<Group> blendedGroups_;
};

}  // namespace zen::render
