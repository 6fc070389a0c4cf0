#pragma once
// The scene's one light, from above, a little from the left and from the camera's side, and a
// soft fill: both mesh passes light with these, so that their pictures agree.
#include <glm/geometric.hpp>

#include "platform/engine/Math.h"

namespace zen::render {

inline const engine::Vector3 kToLight = glm::normalize(engine::Vector3(-0.35f, 0.85f, -0.45f));
inline const engine::Vector3 kLightColor{0.62f, 0.6f, 0.56f};
inline const engine::Vector3 kAmbient{0.42f, 0.44f, 0.5f};
/// What a mesh renderer without a material is drawn in: something is missing.
inline const engine::Color kMissingMaterial{1.0f, 0.0f, 1.0f, 1.0f};

}  // namespace zen::render
