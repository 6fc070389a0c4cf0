/*
 * Ties a collider's enabled state to its body in the physics world. Enabling joins, disabling
 * leaves, and the setters rebuild the body through Refresh. A non-null body_ marks membership, so
 * outside the world a setter just stores the value for the next Join to build from.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace zen::physics {

Collider::Collider(const Collider& other) : Behaviour(other), isTrigger_(other.isTrigger_), center_(other.center_) {}

Collider::~Collider() {
    // The engine disables a live collider before destroying it; this covers any other way out.
    if (body_) PhysicsWorld::current()->Forget(*this);
}

void Collider::Fields(engine::FieldVisitor& v) {
    v.Field("isTrigger", isTrigger_);
    v.Field("center", center_);
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::current(); world && !body_) world->Join(*this);
}

void Collider::OnDisable() {
    // Unlike Forget, Leave also rebinds the driving rigid body, so another collider of the object
    // can carry it.
    if (body_) PhysicsWorld::current()->Leave(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    Refresh();
}

void Collider::SetCenter(engine::Vector3 center) {
    if (center_ == center) return;
    center_ = center;
    Refresh();
}

Rigidbody* Collider::attachedRigidbody() const {
    Rigidbody* body = GetComponent<Rigidbody>();
    return body && body->isActiveAndEnabled() ? body : nullptr;
}

void Collider::Refresh() {
    // No null check on the world: its destructor clears body_ on every collider it held.
    if (body_) PhysicsWorld::current()->Rebuild(*body_);
}

}  // namespace zen::physics
