#pragma once
// Frame time, the global time scale and the fixed physics step.
#include <cstdint>

namespace zen::engine {

struct TimeState {
    double time = 0.0;          // scaled seconds since start
    double unscaledTime = 0.0;  // real seconds since start
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;  // a long stall is not replayed as many fixed steps
    int maxFixedStepsPerFrame = 8;
    double fixedAccumulator = 0.0;
    bool inFixedStep = false;
    std::uint64_t frameCount = 0;
};

class Time {
public:
    /// Scaled frame time; inside FixedUpdate, the fixed step.
    [[nodiscard]] static float deltaTime();
    [[nodiscard]] static float unscaledDeltaTime();
    [[nodiscard]] static float time();
    [[nodiscard]] static float unscaledTime();
    [[nodiscard]] static float fixedDeltaTime();
    [[nodiscard]] static float timeScale();
    /// Global and kept across scene loads; 0 freezes waits, tweens and fixed steps.
    static void SetTimeScale(float scale);
    [[nodiscard]] static std::uint64_t frameCount();
};

}  // namespace zen::engine
