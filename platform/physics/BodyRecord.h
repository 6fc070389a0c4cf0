#pragma once
// One collider's Bullet body as the physics world keeps it, and the conversions between our types
// and Bullet's. Private to platform/physics: the one header that brings Bullet in.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>

#include "platform/physics/Collider.h"

namespace zen::physics {

enum class BodyKind : std::uint8_t { Static, Kinematic, Dynamic };

/// World position, rotation and scale of an object.
struct Pose {
    engine::Vector3 position{0.0f};
    engine::Quaternion rotation = glm::identity<engine::Quaternion>();
    engine::Vector3 scale{1.0f};
    bool operator==(const Pose&) const = default;
};

struct BodyRecord {
    Collider* collider = nullptr;
    Rigidbody* driver = nullptr;  // the rigid body this dynamic body simulates
    std::uint64_t serial = 0;     // orders pairs; new each time the collider joins
    std::size_t slot = 0;         // index in the world's lists
    std::uint64_t pushedIn = 0;   // the last pose push that looked at it
    BodyKind kind = BodyKind::Static;
    bool isTrigger = false;
    engine::Vector3 center{0.0f};
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btRigidBody> body;
};

[[nodiscard]] inline btVector3 ToBullet(engine::Vector3 v) { return {v.x, v.y, v.z}; }
[[nodiscard]] inline btQuaternion ToBullet(engine::Quaternion q) { return {q.x, q.y, q.z, q.w}; }
[[nodiscard]] inline engine::Vector3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
[[nodiscard]] inline engine::Quaternion FromBullet(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
[[nodiscard]] inline BodyRecord& RecordOf(const btCollisionObject& body) {
    return *static_cast<BodyRecord*>(body.getUserPointer());
}

/// The object's world pose from the local values up its parents, as Transform composes them; inline, as
/// every step asks it of every collider.
[[nodiscard]] inline Pose WorldPose(const engine::GameObject& object) {
    // Translation, rotation, then scale at each level, like the transform's matrices, without building them.
    const engine::Transform& own = object.transform();
    Pose pose{own.localPosition(), own.localRotation(), own.localScale()};
    for (const engine::GameObject* p = object.parent(); p; p = p->parent()) {
        const engine::Transform& t = p->transform();
        pose.position = t.localPosition() + t.localRotation() * (t.localScale() * pose.position);
        pose.rotation = t.localRotation() * pose.rotation;
        pose.scale = t.localScale() * pose.scale;
    }
    return pose;
}

/// The Bullet shape of a collider on an object of world scale `scale`.
[[nodiscard]] std::unique_ptr<btCollisionShape> MakeBulletShape(const ColliderShape& shape, engine::Vector3 scale);
/// Where the body of a collider with offset `center` sits when its object has pose `pose`.
[[nodiscard]] btTransform BodyTransform(const Pose& pose, engine::Vector3 center);
/// The object's position and rotation that put a body with offset `center` at `body`.
[[nodiscard]] Pose ObjectPose(const btTransform& body, engine::Vector3 scale, engine::Vector3 center);
/// Gives a dynamic body its mass, the inertia of its shape for it, and its gravity.
void ApplyMass(BodyRecord& record, float mass, bool useGravity);

}  // namespace zen::physics
