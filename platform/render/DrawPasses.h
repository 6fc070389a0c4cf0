#pragma once
// What each render path draws the scene's meshes and its bloom through (RenderPath.h).
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/GpuCache.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace zen::render {

class SpriteBatch;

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

/// Calls `opaque` with the depth test and writes on, back faces culled (fronts run clockwise) and
/// no blending; then `blended` with alpha blending (the window's alpha kept) and no depth writes.
void DrawOpaqueThenBlended(const std::function<void()>& opaque, const std::function<void()>& blended);

/// The bloom over the picture already drawn in the window's framebuffer.
class GlowDrawer {
public:
    virtual ~GlowDrawer() = default;
    /// Adds the glow of what is brighter than `threshold` (0..1), `intensity` times, to the
    /// window's framebuffer of this size, drawing with `sprites`.
    virtual void Apply(int width, int height, float threshold, float intensity, SpriteBatch& sprites) = 0;
};

}  // namespace zen::render
