/*
 * Starts a routine that waits `seconds`, then makes the body non-kinematic; without a Rigidbody
 * nothing happens.
 */
#include "platform/samples/DropAfter.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace zen::samples {

void DropAfter::Start() { StartRoutine(Drop()); }

engine::Routine DropAfter::Drop() {
    co_await engine::WaitForSeconds{seconds};
    if (auto* body = GetComponent<physics::Rigidbody>()) body->SetKinematic(false);
}

}  // namespace zen::samples
