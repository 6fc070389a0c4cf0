#pragma once
// The one random source of the engine, seeded so that a recorded session replays exactly.
#include <cstdint>

namespace zen::engine {

class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);
    [[nodiscard]] std::uint32_t Next();
    /// Uniform in [0, 1).
    [[nodiscard]] float Value();

private:
    std::uint64_t state_[2] = {};
};

class Random {
public:
    static void InitState(std::uint64_t seed);
    /// Uniform in [0, 1).
    [[nodiscard]] static float value();
    /// Uniform in [min, max].
    [[nodiscard]] static float Range(float min, float max);
    /// Uniform integer in [min, maxExclusive); min when the range is empty.
    [[nodiscard]] static int Range(int min, int maxExclusive);
};

}  // namespace zen::engine
