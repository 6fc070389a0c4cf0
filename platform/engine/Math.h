#pragma once
// Vector, rotation and colour types shared by the engine and the game, and saturating counts.
#include <algorithm>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>

namespace zen::engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Color = glm::vec4;  ///< r, g, b, a in 0..1

inline constexpr Vector3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 kUp{0.0f, 1.0f, 0.0f};

/// A half-line from `origin` along the unit vector `direction`.
struct Ray {
    Vector3 origin{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};
    [[nodiscard]] Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// Rotation from Euler angles in degrees, applied z first, then x, then y (the content's convention).
[[nodiscard]] Quaternion Euler(Vector3 degrees);
/// Euler angles in degrees, each in [0, 360), that Euler() turns back into `q`.
[[nodiscard]] Vector3 EulerAngles(Quaternion q);
/// Rotation that turns +z towards `forward`, keeping +y as close to `up` as it can.
[[nodiscard]] Quaternion LookRotation(Vector3 forward, Vector3 up = kUp);

/// `wide` held within the 32-bit range. Stored counts (coins, score, levels) saturate at the
/// limits instead of wrapping, so a count near the top never turns negative and gets saved.
[[nodiscard]] constexpr std::int32_t Saturated(std::int64_t wide) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(wide, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}
/// a + b, saturated.
[[nodiscard]] constexpr std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    return Saturated(std::int64_t{a} + b);
}
/// a - b, saturated.
[[nodiscard]] constexpr std::int32_t SaturatingSub(std::int32_t a, std::int32_t b) {
    return Saturated(std::int64_t{a} - b);
}

}  // namespace zen::engine
