/*
 * Turns its object about z by the same -15 step every frame.
 */
#include "ball_course/LeftMover.h"

#include "platform/engine/GameObject.h"

namespace zen {

void LeftMover::Update() { transform().Rotate({0.0f, 0.0f, -15.0f}); }

}  // namespace zen
