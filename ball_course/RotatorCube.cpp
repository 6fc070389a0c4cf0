/*
 * Scales the turn by frame time: rotatingSpeed 2 gives 60 degrees a second.
 */
#include "ball_course/RotatorCube.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace zen {

void RotatorCube::Update() { transform().Rotate({0.0f, 30.0f * rotatingSpeed * engine::Time::deltaTime(), 0.0f}); }

}  // namespace zen
