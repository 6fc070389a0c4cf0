#pragma once
// The finish gate: takes the ball over when it crosses, stops the camera, and declares the win
// two seconds later.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"
#include "platform/render/ParticleSystem.h"

namespace zen {

class Finish final : public engine::Behaviour {
public:
    engine::Ref<render::ParticleSystem> confetti;

    void Fields(engine::FieldVisitor& v) override { v.Field("confetti", confetti); }
    void OnTriggerEnter(physics::Collider& other) override;

    /// Waits `wait` seconds, then wins the level.
    engine::Routine Delay(float wait);
};

}  // namespace zen
