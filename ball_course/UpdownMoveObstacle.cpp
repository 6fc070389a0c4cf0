/*
 * Hands the limits and direction flags to Patrol once a frame while canMove is set.
 */
#include "ball_course/UpdownMoveObstacle.h"

#include "ball_course/Patrol.h"
#include "platform/engine/GameObject.h"

namespace zen {

void UpdownMoveObstacle::Fields(engine::FieldVisitor& v) {
    v.Field("moveSpeed", moveSpeed);
    v.Field("UpLimiter", UpLimiter);
    v.Field("downLimiter", downLimiter);
    v.Field("canMove", canMove);
    v.Field("moveDown", moveDown);
    v.Field("moveUp", moveUp);
}

void UpdownMoveObstacle::Update() {
    if (canMove) MovementMotor();
}

void UpdownMoveObstacle::MovementMotor() {
    // Axis 1 is y. The flags are members, so a turn made at a limit still holds in the next frame.
    Patrol(transform(), {.axis = 1, .speed = moveSpeed, .forwardLimit = UpLimiter, .backwardLimit = downLimiter},
           moveUp, moveDown);
}

}  // namespace zen
