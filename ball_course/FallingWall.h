#pragma once
// Lets its wall fall, by handing its body to the simulation, once the ball comes near.
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace zen {

class FallingWall final : public engine::Behaviour {
public:
    engine::Ref<physics::Rigidbody> rb;             ///< the object's body, found at start
    float distanceToCheck = 0.0f;                   ///< how near the ball must come
    engine::Ref<engine::Transform> playerPosition;  ///< the ball, found at start

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;
};

}  // namespace zen
