#pragma once
// Queries against the current physics world.
#include <limits>

#include "platform/engine/Layers.h"
#include "platform/engine/Math.h"

namespace zen::physics {

class Collider;

struct RaycastHit {
    engine::Vector3 point{0.0f};
    engine::Vector3 normal{0.0f};  ///< unit surface normal at the point
    float distance = 0.0f;         ///< from the ray's origin
    Collider* collider = nullptr;
};

class Physics {
public:
    /// The nearest collider along the ray within `maxDistance`, on a layer of `layerMask`; trigger
    /// colliders count too. False, leaving `hit` alone, when nothing is hit or no world exists.
    [[nodiscard]] static bool Raycast(const engine::Ray& ray, RaycastHit& hit,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      unsigned layerMask = engine::Layers::kDefaultRaycastMask);
};

}  // namespace zen::physics
