/*
 * Keeps a rigid body's settings and hands them to the Bullet body that carries it. body_ is set
 * just while a dynamic body is built; without it the fields hold the values until the world builds
 * one. Enabling and disabling rebuild the object's colliders, whose kind depends on this
 * component.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/BodyRecord.h"
#include "platform/physics/PhysicsWorld.h"

namespace zen::physics {

Rigidbody::Rigidbody(const Rigidbody& other)
    : Behaviour(other), mass_(other.mass_), useGravity_(other.useGravity_), isKinematic_(other.isKinematic_) {}

Rigidbody::~Rigidbody() {
    if (PhysicsWorld* world = PhysicsWorld::current()) world->Forget(*this);
}

void Rigidbody::Fields(engine::FieldVisitor& v) {
    v.Field("mass", mass_);
    v.Field("useGravity", useGravity_);
    v.Field("isKinematic", isKinematic_);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::current()) world->AddRigidbody(*this);
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::current()) world->RemoveRigidbody(*this);
}

void Rigidbody::SetMass(float mass) {
    mass_ = mass;
    if (body_) ApplyMass(*body_, mass_, useGravity_);
}

void Rigidbody::SetUseGravity(bool useGravity) {
    useGravity_ = useGravity;
    if (body_) ApplyMass(*body_, mass_, useGravity_);
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    // Rebind unbuilds first, which saves the simulated velocity in velocity_, so it survives the
    // switch.
    if (PhysicsWorld* world = PhysicsWorld::current(); world && isActiveAndEnabled()) world->Rebind(*this);
}

// While a body is simulated velocity_ may be out of date, since Bullet changes its own copy.
engine::Vector3 Rigidbody::velocity() const { return body_ ? FromBullet(body_->body->getLinearVelocity()) : velocity_; }

void Rigidbody::SetVelocity(engine::Vector3 v) {
    velocity_ = v;
    if (!body_) return;
    body_->body->setLinearVelocity(ToBullet(v));
    body_->body->activate(true);
}

void Rigidbody::AddForce(engine::Vector3 force, ForceMode mode) {
    // A kinematic body has no body_, so the force is dropped, not kept for later.
    if (!body_) return;
    btRigidBody& body = *body_->body;
    // A sleeping body ignores what it is given.
    body.activate(true);
    // With mass 2, an impulse of 10 adds 5 to the velocity now; a force of 10 adds 0.1 over a 0.02
    // s step.
    if (mode == ForceMode::Impulse) {
        body.applyCentralImpulse(ToBullet(force));
    } else {
        body.applyCentralForce(ToBullet(force));
    }
}

void Rigidbody::MovePosition(engine::Vector3 position) { transform().SetPosition(position); }

}  // namespace zen::physics
