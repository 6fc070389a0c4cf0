#pragma once
// Moves its obstacle side to side along its own x axis, between two world x limits.
#include "platform/engine/Behaviour.h"

namespace zen {

class ObstacleMotor final : public engine::Behaviour {
public:
    float moveSpeed = 0.0f;     ///< units per second
    float rightLimiter = 0.0f;  ///< world x where the move to the right turns back
    float leftLimiter = 0.0f;   ///< world x where the move to the left turns back
    bool canMove = false;       ///< set when the component starts
    bool moveLeft = false;
    bool moveRight = false;  ///< with moveLeft, the starting direction; flipped at the limits

    void Fields(engine::FieldVisitor& v) override;
    void Start() override { canMove = true; }
    void Update() override;

private:
    void MovementMotor();
};

}  // namespace zen
