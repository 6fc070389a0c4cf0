#pragma once
// Makes the physics components known to content files.

namespace zen::physics {

/// Registers BoxCollider, SphereCollider and Rigidbody by those names; safe to call more than once.
void RegisterPhysicsComponents();

}  // namespace zen::physics
