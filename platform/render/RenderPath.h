#pragma once
// The two ways the renderer draws the same picture. The GPU path keeps meshes in GL buffers, lights
// them in the shaders and blooms in framebuffer passes; the software path lights each frame's
// corners on the CPU and glows the picture read back, which a software rasteriser draws faster.
// Both draw the scene's meshes and its bloom through the interfaces below.
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/GpuCache.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace zen::render {

class SpriteBatch;

enum class RenderPath { Gpu, Software };

/// "gpu" or "software"; empty for another word.
[[nodiscard]] std::optional<RenderPath> RenderPathNamed(std::string_view name);
[[nodiscard]] std::string_view NameOf(RenderPath path);
/// The software path when GL's renderer string names a software rasteriser, else the GPU path.
[[nodiscard]] RenderPath DefaultRenderPath(std::string_view glRenderer);

struct MeshDraw {
    const Material* material = nullptr;  ///< null: drawn in magenta, as something is missing
    std::shared_ptr<const Mesh> mesh;
    glm::mat4 model{1.0f};
    float depth = 0.0f;  ///< along the camera's forward, for the order of drawing
};

/// Draws the scene's meshes: the opaque ones, then the blended ones from far to near.
class MeshDrawer {
public:
    virtual ~MeshDrawer() = default;
    /// Draws both lists (and reorders them) into the bound framebuffer, seen from `eye`.
    virtual void Draw(std::vector<MeshDraw>& opaque, std::vector<MeshDraw>& blended, const glm::mat4& viewProjection,
                      engine::Vector3 eye, GpuCache& cache) = 0;
};

/// The bloom over the picture already drawn in the window's framebuffer.
class GlowDrawer {
public:
    virtual ~GlowDrawer() = default;
    /// Adds the glow of what is brighter than `threshold` (0..1), `intensity` times, to the
    /// window's framebuffer of this size, drawing with `sprites`.
    virtual void Apply(int width, int height, float threshold, float intensity, SpriteBatch& sprites) = 0;
};

}  // namespace zen::render
