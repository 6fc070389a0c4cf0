/*
 * Turns its object by the same amount every Update; frame time plays no part, so doubling the
 * frame rate doubles the spin.
 */
#include "ball_course/CoinHolderRotator.h"

#include "platform/engine/GameObject.h"

namespace zen {

void CoinHolderRotator::Update() { transform().Rotate({0.0f, 2.0f, 0.0f}); }

}  // namespace zen
