/*
 * Adds 3 degrees of yaw per Update, unscaled by frame time.
 */
#include "ball_course/RotatePlayer.h"

#include "platform/engine/GameObject.h"

namespace zen {

void RotatePlayer::Update() { transform().Rotate({0.0f, 3.0f, 0.0f}); }

}  // namespace zen
