#pragma once
// Pushes its obstacle once towards the oncoming ball when the ball comes near.
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace zen {

class ForceEffector final : public engine::Behaviour {
public:
    engine::Ref<physics::Rigidbody> rb;            ///< the object's body, found at start
    float forceSpeed = 0.0f;                       ///< size of the push, against +z
    bool canMove = true;                           ///< true at start, false after the push
    engine::Ref<engine::Transform> playerPositon;  ///< the object tagged "Player", found at start
    float maxDistancetoPlayer = 0.0f;              ///< how near the ball must come

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;

private:
    void ForceEffectonObstacle();
};

}  // namespace zen
