#pragma once
// Draws the scene's meshes with their materials: opaque ones grouped by mesh and texture, each
// group in one instanced call from near to far, then blended ones from far to near. Each instance
// carries its material's colour, emission and lighting switch, so that materials that differ in
// those alone share a call and the depth test can spare the shading of every hidden pixel.
#include <memory>
#include <vector>

#include "platform/render/GlProgram.h"
#include "platform/render/GpuCache.h"
#include "platform/render/Material.h"

namespace zen::render {

struct MeshDraw {
    const Material* material = nullptr;  ///< null: drawn in magenta, as something is missing
    std::shared_ptr<const Mesh> mesh;
    glm::mat4 model{1.0f};
    float depth = 0.0f;  ///< along the camera's forward, for back-to-front blending
};

class MeshPass {
public:
    MeshPass();
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    /// Draws both lists (and reorders them) into the bound framebuffer.
    void Draw(std::vector<MeshDraw>& opaque, std::vector<MeshDraw>& blended, const glm::mat4& viewProjection,
              GpuCache& cache);

private:
    struct Program {
        explicit Program(std::string_view defines);
        GlProgram program;
        int viewProjection;
    };
    void DrawRuns(const std::vector<MeshDraw>& draws, std::size_t firstInstance, GpuCache& cache);

    Program plain_;
    Program textured_;
    unsigned int instances_ = 0;
    std::vector<float> instanceData_;
};

}  // namespace zen::render
