#pragma once
// The back-and-forth step shared by the side-to-side and the up-and-down obstacles.
#include "platform/engine/Transform.h"

namespace zen {

/// The axis, speed and limits of one patrol: it moves along an own axis and is limited by world values.
struct PatrolStep {
    int axis = 0;                ///< 0 for x, 1 for y
    float speed = 0.0f;          ///< units per second
    float forwardLimit = 0.0f;   ///< world value at which the forward run turns back
    float backwardLimit = 0.0f;  ///< world value at which the backward run turns forward
};

/// One frame of the patrol. The forward flag is tested first and the backward one after it, so
/// the frame that reaches the forward limit already takes one step back.
void Patrol(engine::Transform& transform, const PatrolStep& step, bool& forward, bool& backward);

}  // namespace zen
