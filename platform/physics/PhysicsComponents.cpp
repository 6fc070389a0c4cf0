/*
 * Registers the three concrete physics components under fixed names, by which content refers to
 * them; Collider is abstract and has no entry of its own.
 */
#include "platform/physics/PhysicsComponents.h"

#include "platform/engine/ComponentTypes.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace zen::physics {

void RegisterPhysicsComponents() {
    engine::ComponentTypes::Register<BoxCollider>("BoxCollider");
    engine::ComponentTypes::Register<SphereCollider>("SphereCollider");
    engine::ComponentTypes::Register<Rigidbody>("Rigidbody");
}

}  // namespace zen::physics
