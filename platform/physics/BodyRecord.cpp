/*
 * Builds Bullet shapes from colliders, converts between an object's pose and its body's transform,
 * and sets a body's mass. Bullet's transforms carry no scale, so it is worked into the shape and
 * the centre offset.
 */
#include "platform/physics/BodyRecord.h"

#include <algorithm>

#include "platform/physics/PhysicsWorld.h"

namespace zen::physics {

namespace {
// Bullet's shapes misbehave at zero size, and bodies at zero mass are static.
constexpr float kMinExtent = 1e-4f;
constexpr float kMinMass = 1e-4f;
}  // namespace

std::unique_ptr<btCollisionShape> MakeBulletShape(const ColliderShape& shape, engine::Vector3 scale) {
    const engine::Vector3 s = glm::abs(scale);
    if (shape.kind == ShapeKind::Sphere) {
        // A sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale (1, -3,
        // 2) gives 1.5.
        const float radius = std::abs(shape.radius) * std::max({s.x, s.y, s.z});
        return std::make_unique<btSphereShape>(std::max(radius, kMinExtent));
    }
    // Bullet takes half extents: a size of 2 at scale -3 gives 3.
    const engine::Vector3 half = glm::max(glm::abs(shape.size) * s * 0.5f, engine::Vector3(kMinExtent));
    return std::make_unique<btBoxShape>(ToBullet(half));
}

btTransform BodyTransform(const Pose& pose, engine::Vector3 center) {
    return btTransform(ToBullet(pose.rotation), ToBullet(pose.position + pose.rotation * (pose.scale * center)));
}

Pose ObjectPose(const btTransform& body, engine::Vector3 scale, engine::Vector3 center) {
    const engine::Quaternion rotation = FromBullet(body.getRotation());
    // Undoes BodyTransform, so it needs the same scale and centre that placed the body.
    return {FromBullet(body.getOrigin()) - rotation * (scale * center), rotation, scale};
}

void ApplyMass(BodyRecord& record, float mass, bool useGravity) {
    const float m = std::max(mass, kMinMass);
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    record.shape->calculateLocalInertia(m, inertia);
    btRigidBody& body = *record.body;
    body.setMassProps(m, inertia);
    // setMassProps changes only the local inertia; this carries it over to the world axes.
    body.updateInertiaTensor();
    // Bullet keeps gravity as a force, so it is set again after the mass.
    body.setGravity(useGravity ? ToBullet(PhysicsWorld::gravity()) : btVector3(0.0f, 0.0f, 0.0f));
    // Wakes a sleeping body, which would otherwise not respond to the new gravity.
    body.activate(true);
}

}  // namespace zen::physics
