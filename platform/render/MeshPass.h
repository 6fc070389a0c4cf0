#pragma once
// The software path's meshes, drawn with their materials: opaque ones from near to far, then blended ones
// from far to near. Every mesh is moved into the world and lit per corner on the CPU, where the
// faces turned away from the eye are dropped with the corners only they use, and all of a frame's
// corners go to GL at once, small: a position, a uv and two colours in bytes. GL's vertex work runs
// on the thread that draws, so every corner and byte spared there shortens the frame. A run of
// meshes that share a texture (or have none) is one call whatever their shapes and materials, and
// the one order from near to far lets the depth test spare the shading of every hidden pixel.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/GlProgram.h"
#include "platform/render/DrawPasses.h"

namespace zen::render {

/// The software path's mesh pass.
class MeshPass final : public MeshDrawer {
public:
    MeshPass();
    ~MeshPass() override;
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    void Draw(std::vector<MeshDraw>& opaque, std::vector<MeshDraw>& blended, const glm::mat4& viewProjection,
              engine::Vector3 eye, GpuCache& cache) override;

private:
    struct Program {
        explicit Program(std::string_view defines);
        GlProgram program;
        int viewProjection;
    };
    /// A range of the frame's indices drawn with one texture (null: none).
    struct Run {
        const Material* material;
        std::size_t firstIndex;
        std::size_t indexCount;
    };
    /// A corner as GL gets it: the lit colour (with the emission added for meshes without a
    /// texture) and the emission, both clamped to bytes.
    struct Vertex {
        engine::Vector3 position;
        engine::Vector2 uv;
        std::uint8_t tint[4];
        std::uint8_t emission[4];
    };
    void Add(const std::vector<MeshDraw>& draws, engine::Vector3 eye, std::vector<Run>& runs);
    void AddMesh(const MeshDraw& draw, engine::Vector3 eye);
    void DrawRuns(const std::vector<Run>& runs, GpuCache& cache);

    Program plain_;
    Program textured_;
    unsigned int vertexArray_ = 0;
    unsigned int vertexBuffer_ = 0;
    unsigned int indexBuffer_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<std::uint32_t> cornerOf_;  // the current mesh's vertices in vertices_, or kUnused
    std::vector<Run> opaqueRuns_;
    std::vector<Run> blendedRuns_;
};

}  // namespace zen::render
