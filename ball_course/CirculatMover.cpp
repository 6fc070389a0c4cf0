/*
 * Advances an angle with time and steps the object by a fixed length in that direction each frame,
 * which bends its path into a circle.
 */
#include "ball_course/CirculatMover.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace zen {
namespace {

constexpr float kTurnRate = 0.8f;  // radians per second
constexpr float kDegree = 0.017453292f;

}  // namespace

void CirculatMover::Fields(engine::FieldVisitor& v) {
    v.Field("mover", mover);
    v.Field("moveSpeed", moveSpeed);
}

void CirculatMover::Update() { CubeMover(); }

void CirculatMover::CubeMover() {
    // At 0.8 radians a second a full turn takes about 7.85 s at any frame rate.
    mover += engine::Time::deltaTime() * kTurnRate;
    // Sine and cosine give a direction of length 1, so the step is moveSpeed * 0.01745. With
    // moveSpeed 1 the radius is about 1.31 at 60 frames a second and 0.65 at 30.
    transform().Translate(engine::Vector3{std::sin(mover) * kDegree, 0.0f, std::cos(mover) * kDegree} * moveSpeed);
}

}  // namespace zen
