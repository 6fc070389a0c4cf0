#pragma once
// A teleport entrance: hides the ball for a moment and brings it out at the exit point.
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

namespace zen {

class TeleportMotor final : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> teleportFinalPosition;  ///< the exit point
    engine::Ref<engine::Transform> player;                  ///< the ball, found at start
    float waitTime = 0.0f;                                  ///< kept for the level designer; the hidden time is fixed

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    void OnTriggerEnter(physics::Collider& other) override;

private:
    /// Runs on the teleport, so it goes on while the ball is inactive.
    engine::Routine Teleport();
};

}  // namespace zen
