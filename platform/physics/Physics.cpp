/*
 * Forwards a ray query to the current world; without one the answer is false and hit stays
 * untouched.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"

namespace zen::physics {

bool Physics::Raycast(const engine::Ray& ray, RaycastHit& hit, float maxDistance, unsigned layerMask) {
    const PhysicsWorld* world = PhysicsWorld::current();
    return world && world->Raycast(ray, hit, maxDistance, layerMask);
}

}  // namespace zen::physics
