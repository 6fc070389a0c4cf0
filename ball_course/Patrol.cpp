/*
 * Moves a transform one frame along a patrol and flips the caller's direction flags at the limits.
 */
#include "ball_course/Patrol.h"

#include "platform/engine/Time.h"

namespace zen {

void Patrol(engine::Transform& transform, const PatrolStep& step, bool& forward, bool& backward) {
    engine::Vector3 delta{0.0f};
    delta[step.axis] = step.speed * engine::Time::deltaTime();
    if (forward) {
        transform.Translate(delta);
        // With a limit of 5 and a step of 0.1, arriving at 5.05 flips the flags, and the block
        // below brings it back to 4.95 in the same frame.
        if (transform.position()[step.axis] >= step.forwardLimit) {
            backward = true;
            forward = false;
        }
    }
    if (backward) {
        transform.Translate(-delta);
        if (transform.position()[step.axis] <= step.backwardLimit) {
            backward = false;
            forward = true;
        }
    }
}

}  // namespace zen
