#pragma once
// Moves its obstacle up and down along its own y axis, between two world y limits.
#include "platform/engine/Behaviour.h"

namespace zen {

class UpdownMoveObstacle final : public engine::Behaviour {
public:
    float moveSpeed = 0.0f;    ///< units per second
    float UpLimiter = 0.0f;    ///< world y where the move up turns back
    float downLimiter = 0.0f;  ///< world y where the move down turns back
    bool canMove = false;      ///< set when the component starts
    bool moveDown = false;
    bool moveUp = false;  ///< with moveDown, the starting direction; flipped at the limits

    void Fields(engine::FieldVisitor& v) override;
    void Start() override { canMove = true; }
    void Update() override;

private:
    void MovementMotor();
};

}  // namespace zen
