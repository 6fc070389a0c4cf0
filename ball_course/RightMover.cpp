/*
 * Applies one relative turn per Update and keeps no state.
 */
#include "ball_course/RightMover.h"

#include "platform/engine/GameObject.h"

namespace zen {

void RightMover::Update() { transform().Rotate({0.0f, 0.0f, 15.0f}); }

}  // namespace zen
