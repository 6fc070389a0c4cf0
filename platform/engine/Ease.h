#pragma once
// Easing curves: progress through a tween (0..1) to the fraction of the way it has gone.
//
// Robert Penner's equations. Every curve is exactly 0 at t = 0 and exactly 1 at t = 1; t outside
// [0, 1] is clamped. Back, Elastic and spring overshoot in between.
#include <cstdint>
#include <span>
#include <string_view>

namespace zen::engine {

enum class Ease : std::int32_t {
    easeInQuad,
    easeOutQuad,
    easeInOutQuad,
    easeInCubic,
    easeOutCubic,
    easeInOutCubic,
    easeInQuart,
    easeOutQuart,
    easeInOutQuart,
    easeInQuint,
    easeOutQuint,
    easeInOutQuint,
    easeInSine,
    easeOutSine,
    easeInOutSine,
    easeInExpo,
    easeOutExpo,
    easeInOutExpo,
    easeInCirc,
    easeOutCirc,
    easeInOutCirc,
    linear,
    spring,
    easeInBounce,
    easeOutBounce,
    easeInOutBounce,
    easeInBack,
    easeOutBack,
    easeInOutBack,
    easeInElastic,
    easeOutElastic,
    easeInOutElastic,
};

/// How many members Ease has; they are numbered 0 .. kEaseCount - 1.
inline constexpr std::int32_t kEaseCount = 32;

/// The eased fraction at progress `t` (clamped to [0, 1]); an out-of-range Ease reads as linear.
[[nodiscard]] float Evaluate(Ease ease, float t);

/// The members' names as content files write them ("easeOutBack"), indexed by value.
[[nodiscard]] std::span<const std::string_view> EnumNames(Ease);

}  // namespace zen::engine
