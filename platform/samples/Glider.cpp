/*
 * Remembers the start position and sets the velocity once, then checks the straight-line distance
 * at each fixed step and resets only the position.
 */
#include "platform/samples/Glider.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace zen::samples {

void Glider::Start() {
    start_ = transform().position();
    if (auto* body = GetComponent<physics::Rigidbody>()) body->SetVelocity(velocity);
}

void Glider::FixedUpdate() {
    if (glm::distance(transform().position(), start_) >= loopLength) transform().SetPosition(start_);
}

}  // namespace zen::samples
