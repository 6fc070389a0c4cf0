/*
 * Generates pseudo-random numbers from two 64-bit words of state. The static Random functions draw
 * from the current engine's one source, so the order of calls decides which caller gets which
 * number.
 */
#include "platform/engine/Random.h"

#include "platform/engine/Engine.h"

namespace zen::engine {

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void RandomSource::Seed(std::uint64_t seed) {
    // SplitMix advances `seed` through its reference, so the two words differ. Both being zero
    // would make Next return 0 for ever.
    state_[0] = SplitMix(seed);
    state_[1] = SplitMix(seed);
}

// xorshift128+: small, fast and the same on every platform, unlike the standard distributions.
std::uint32_t RandomSource::Next() {
    std::uint64_t s1 = state_[0];
    const std::uint64_t s0 = state_[1];
    state_[0] = s0;
    s1 ^= s1 << 23;
    state_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return static_cast<std::uint32_t>((state_[1] + s0) >> 32);
}

// 24 bits fit a float exactly, and the largest result, 16777215 / 16777216, stays below 1.
float RandomSource::Value() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }

void Random::InitState(std::uint64_t seed) { Engine::current().random().Seed(seed); }
float Random::value() { return Engine::current().random().Value(); }

float Random::Range(float min, float max) {
    // Scaling by 1 / 16777215 instead of 1 / 16777216 lets v reach 1, which puts max within the
    // range.
    const float v = static_cast<float>(Engine::current().random().Next() >> 8) * (1.0f / 16777215.0f);
    return min + (max - min) * v;
}

int Random::Range(int min, int maxExclusive) {
    // Returns before drawing, so an empty range does not advance the sequence.
    if (maxExclusive <= min) return min;
    const auto span = static_cast<std::uint32_t>(maxExclusive - min);
    // With min 3 and maxExclusive 7 the span is 4, and a draw of 10 gives 3 + 10 % 4 = 5.
    return min + static_cast<int>(Engine::current().random().Next() % span);
}

}  // namespace zen::engine
