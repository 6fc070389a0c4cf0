#pragma once
// Short-lived sparks: simulated on the CPU in Update (headless too), drawn as camera-facing quads
// that fade out over their lifetime. Particles move in world space from where they were born.
//
// Play() emits `burstCount` particles at once; a looping system then keeps emitting
// `emissionRate` a second until Stop(), while one that does not loop plays until its last
// particle has died. Stop() ends the emission and lets the living particles finish.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/render/Material.h"

namespace zen::render {

struct Particle {
    engine::Vector3 position{0.0f};
    engine::Vector3 velocity{0.0f};
    float age = 0.0f;
};

class ParticleSystem final : public engine::Behaviour {
public:
    /// Emission stops adding particles beyond this many.
    static constexpr std::size_t kMaxParticles = 1000;

    std::shared_ptr<Material> material;  ///< null: a soft white dot
    engine::Color startColor{1.0f};
    float startSize = 0.2f;      ///< world units across
    float startSpeed = 2.0f;     ///< units a second, in a random direction
    float lifetime = 1.0f;       ///< seconds
    float emissionRate = 10.0f;  ///< particles a second while a looping system plays
    std::int32_t burstCount = 10;
    float gravity = 0.0f;  ///< downward acceleration in units a second squared
    bool playOnAwake = true;
    bool loop = false;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void Play();
    void Stop();
    /// Removes every living particle.
    void Clear() { particles_.clear(); }
    [[nodiscard]] bool isPlaying() const { return playing_; }
    [[nodiscard]] std::size_t particleCount() const { return particles_.size(); }
    [[nodiscard]] std::span<const Particle> particles() const { return particles_; }
    /// A particle's colour now: the start colour fading out with its age.
    [[nodiscard]] engine::Color ColorOf(const Particle& particle) const;

private:
    void Emit(int count);

    std::vector<Particle> particles_;
    engine::RandomSource random_;
    float pending_ = 0.0f;  // part of a particle owed to the emission rate
    bool playing_ = false;
};

}  // namespace zen::render
