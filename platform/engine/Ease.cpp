#include "platform/engine/Ease.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace zen::engine {

namespace {

static_assert(static_cast<std::int32_t>(Ease::easeInOutElastic) == kEaseCount - 1);

using Curve = float (*)(float);

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;             // Penner's overshoot: 10% past the end
constexpr float kBackInOut = kBack * 1.525f;  // the in-out curve overshoots both ways by 10%
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticInOutPeriod = 0.45f;

// Each family is written once as its "in" curve; the out and in-out curves are derived from it.
template <Curve In>
float OutOf(float t) {
    return 1.0f - In(1.0f - t);
}

template <Curve In>
float InOutOf(float t) {
    return t < 0.5f ? 0.5f * In(2.0f * t) : 1.0f - 0.5f * In(2.0f - 2.0f * t);
}

template <int N>
float PowerIn(float t) {
    float r = t;
    for (int i = 1; i < N; ++i) r *= t;
    return r;
}

float SineIn(float t) { return 1.0f - std::cos(t * kPi * 0.5f); }
float ExpoIn(float t) { return t <= 0.0f ? 0.0f : std::exp2(10.0f * (t - 1.0f)); }
float CircIn(float t) { return 1.0f - std::sqrt(1.0f - t * t); }
float Linear(float t) { return t; }

float Spring(float t) {
    const float rest = 1.0f - t;
    return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(rest, 2.2f) + t) * (1.0f + 1.2f * rest);
}

// Four parabolic arcs, each landing on the floor at its end; every arc is 7.5625 * (t - centre)^2 + height.
float BounceOut(float t) {
    struct Arc {
        float end, centre, height;
    };
    static constexpr std::array<Arc, 4> kArcs = {{
        {1.0f / 2.75f, 0.0f, 0.0f},
        {2.0f / 2.75f, 1.5f / 2.75f, 0.75f},
        {2.5f / 2.75f, 2.25f / 2.75f, 0.9375f},
        {1.0f, 2.625f / 2.75f, 0.984375f},
    }};
    std::size_t i = 0;
    while (i + 1 < kArcs.size() && t >= kArcs[i].end) ++i;
    const float u = t - kArcs[i].centre;
    return 7.5625f * u * u + kArcs[i].height;
}
float BounceIn(float t) { return 1.0f - BounceOut(1.0f - t); }

// Constants by reference: clang 14 takes no float template parameters.
template <const float& S>
float BackIn(float t) {
    return t * t * ((S + 1.0f) * t - S);
}

// Amplitude 1: the quarter-period phase shift puts the last swing's peak on t = 1.
template <const float& Period>
float ElasticIn(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const float shift = Period / 4.0f;
    return -std::exp2(10.0f * (t - 1.0f)) * std::sin((t - 1.0f - shift) * (2.0f * kPi) / Period);
}

// Indexed by Ease: one row per family, in, out, in-out.
// clang-format off
constexpr std::array<Curve, kEaseCount> kCurves = {
    PowerIn<2>,      OutOf<PowerIn<2>>,       InOutOf<PowerIn<2>>,
    PowerIn<3>,      OutOf<PowerIn<3>>,       InOutOf<PowerIn<3>>,
    PowerIn<4>,      OutOf<PowerIn<4>>,       InOutOf<PowerIn<4>>,
    PowerIn<5>,      OutOf<PowerIn<5>>,       InOutOf<PowerIn<5>>,
    SineIn,          OutOf<SineIn>,           InOutOf<SineIn>,
    ExpoIn,          OutOf<ExpoIn>,           InOutOf<ExpoIn>,
    CircIn,          OutOf<CircIn>,           InOutOf<CircIn>,
    Linear,          Spring,
    BounceIn,        BounceOut,               InOutOf<BounceIn>,
    BackIn<kBack>,   OutOf<BackIn<kBack>>,    InOutOf<BackIn<kBackInOut>>,
    ElasticIn<kElasticPeriod>, OutOf<ElasticIn<kElasticPeriod>>, InOutOf<ElasticIn<kElasticInOutPeriod>>,
};
// clang-format on

constexpr std::array<std::string_view, kEaseCount> kNames = {
    "easeInQuad",     "easeOutQuad",      "easeInOutQuad",  "easeInCubic", "easeOutCubic",  "easeInOutCubic",
    "easeInQuart",    "easeOutQuart",     "easeInOutQuart", "easeInQuint", "easeOutQuint",  "easeInOutQuint",
    "easeInSine",     "easeOutSine",      "easeInOutSine",  "easeInExpo",  "easeOutExpo",   "easeInOutExpo",
    "easeInCirc",     "easeOutCirc",      "easeInOutCirc",  "linear",      "spring",        "easeInBounce",
    "easeOutBounce",  "easeInOutBounce",  "easeInBack",     "easeOutBack", "easeInOutBack", "easeInElastic",
    "easeOutElastic", "easeInOutElastic",
};

}  // namespace

float Evaluate(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;  // also NaN
    if (t >= 1.0f) return 1.0f;
    const auto index = static_cast<std::size_t>(ease);
    return index < kCurves.size() ? kCurves[index](t) : t;
}

std::span<const std::string_view> EnumNames(Ease) { return kNames; }

}  // namespace zen::engine
