/*
 * Simulates short-lived particles in one capped list: Play and Update add to it through Emit, and
 * Update ages, moves and removes them. Awake has to run before the first Play, or that burst would
 * draw from a source not yet seeded.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace zen::render {

void ParticleSystem::Fields(engine::FieldVisitor& v) {
    v.Field("material", material);
    v.Field("startColor", startColor);
    v.Field("startSize", startSize);
    v.Field("startSpeed", startSpeed);
    v.Field("lifetime", lifetime);
    v.Field("emissionRate", emissionRate);
    v.Field("burstCount", burstCount);
    v.Field("gravity", gravity);
    v.Field("playOnAwake", playOnAwake);
    v.Field("loop", loop);
}

void ParticleSystem::Awake() {
    // Seeded from the engine's source, so that a replayed session shows the same sparks.
    random_.Seed(engine::Engine::current().random().Next());
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

// Living particles stay, so playing again adds a second burst to them.
void ParticleSystem::Play() {
    playing_ = true;
    pending_ = 0.0f;
    Emit(burstCount);
}

void ParticleSystem::Stop() {
    playing_ = false;
    pending_ = 0.0f;
}

void ParticleSystem::Update() {
    const float dt = engine::Time::deltaTime();
    // Velocity changes before position, so each step moves at its new speed. Removing comes before
    // emitting, which frees room under the cap and leaves newborn particles at their origin until
    // the next Update.
    std::erase_if(particles_, [&](Particle& p) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        return p.age >= lifetime;
    });
    if (playing_ && loop) {
        // The fraction carries over: 10 a second with steps of 0.25 s gives 2.5, so 2 are emitted,
        // then 3.
        pending_ += std::max(emissionRate, 0.0f) * dt;
        const float whole = std::floor(pending_);
        pending_ -= whole;
        // Capped before the cast, as a float beyond int's range has no defined conversion.
        Emit(static_cast<int>(std::min(whole, float(kMaxParticles))));
    } else if (playing_ && particles_.empty()) {
        playing_ = false;
    }
}

void ParticleSystem::Emit(int count) {
    if (lifetime <= 0.0f) return;
    const engine::Vector3 origin = transform().position();
    // Cannot wrap below zero, since Emit alone adds particles and stops at the cap.
    const std::size_t room = kMaxParticles - particles_.size();
    for (std::size_t i = 0; i < std::min(std::size_t(std::max(count, 0)), room); ++i) {
        // A uniform direction on the sphere.
        const float z = random_.Value() * 2.0f - 1.0f;
        const float angle = random_.Value() * glm::two_pi<float>();
        // Completes a unit vector: z = 0.6 leaves 0.8 across. The max guards the root against
        // rounding.
        const float across = std::sqrt(std::max(0.0f, 1.0f - z * z));
        const engine::Vector3 direction{across * std::cos(angle), across * std::sin(angle), z};
        particles_.push_back({origin, direction * startSpeed, 0.0f});
    }
}

engine::Color ParticleSystem::ColorOf(const Particle& particle) const {
    const float left = lifetime > 0.0f ? std::clamp(1.0f - particle.age / lifetime, 0.0f, 1.0f) : 0.0f;
    return {startColor.x, startColor.y, startColor.z, startColor.w * left};
}

}  // namespace zen::render
