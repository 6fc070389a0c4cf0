/*
 * Runs an x-axis patrol each frame while canMove is set, with right as the forward direction.
 */
#include "ball_course/ObstacleMotor.h"

#include "ball_course/Patrol.h"
#include "platform/engine/GameObject.h"

namespace zen {

void ObstacleMotor::Fields(engine::FieldVisitor& v) {
    v.Field("moveSpeed", moveSpeed);
    v.Field("rightLimiter", rightLimiter);
    v.Field("leftLimiter", leftLimiter);
    v.Field("canMove", canMove);
    v.Field("moveLeft", moveLeft);
    v.Field("moveRight", moveRight);
}

void ObstacleMotor::Update() {
    if (canMove) MovementMotor();
}

void ObstacleMotor::MovementMotor() {
    // The two flags go in by reference: Patrol flips them at the limits and the next frame
    // continues from them. With both false the obstacle stands still.
    Patrol(transform(), {.axis = 0, .speed = moveSpeed, .forwardLimit = rightLimiter, .backwardLimit = leftLimiter},
           moveRight, moveLeft);
}

}  // namespace zen
