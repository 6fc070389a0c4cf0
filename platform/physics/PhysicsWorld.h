#pragma once
// The physics world: the engine module that owns the simulation, steps it once per fixed step and
// reports the trigger overlaps that began in that step.
//
// Per step: kinematic bodies move by their velocity, the poses code gave to colliders are pushed to
// the simulation (only colliders whose transform or an ancestor's changed since the last push are
// looked at, so a course that stands still costs nothing), one step runs, dynamic bodies' poses are
// pulled back into their transforms, and OnTriggerEnter goes to both objects of every pair that
// began to overlap. A pair counts when at least one side is a trigger and at least one has a rigid
// body (kinematic counts).
#include <cstdint>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"

namespace zen::engine {
class Transform;
}

namespace zen::physics {

class Collider;
class Rigidbody;
struct BodyRecord;
struct RaycastHit;

class PhysicsWorld final : public engine::EngineModule {
public:
    /// Becomes the current world and takes in the colliders already enabled in the running scene.
    PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    /// Leaves the engine's modules; colliders that outlive it take part in nothing.
    ~PhysicsWorld() override;

    /// The world colliders join, or null; one exists at a time.
    [[nodiscard]] static PhysicsWorld* current();

    void FixedStep(float dt) override;

    /// Colliders taking part now.
    [[nodiscard]] std::size_t colliderCount() const;
    /// Colliders whose world pose the steps so far worked out again because a transform changed.
    [[nodiscard]] std::uint64_t posesRead() const;
    /// Metres per second squared, the same for every world.
    [[nodiscard]] static engine::Vector3 gravity() { return {0.0f, -9.81f, 0.0f}; }

private:
    friend class Collider;
    friend class Rigidbody;
    friend class Physics;
    struct Impl;

    void Join(Collider& collider);
    void Leave(Collider& collider);
    /// Drops a collider's body without touching its object (its teardown is under way).
    void Forget(Collider& collider);
    void AddRigidbody(Rigidbody& body);
    void RemoveRigidbody(Rigidbody& body);
    void Forget(Rigidbody& body);
    /// Builds again the bodies of the colliders on a rigid body's object.
    void Rebind(Rigidbody& body);
    /// Builds a collider's body again after its shape, trigger flag or scale changed.
    void Rebuild(BodyRecord& record);
    [[nodiscard]] bool Raycast(const engine::Ray& ray, RaycastHit& hit, float maxDistance, unsigned layerMask) const;

    void Build(BodyRecord& record);
    void Unbuild(BodyRecord& record);
    void MoveKinematicBodies(float dt);
    void PushPoses();
    /// Pushes the poses of the colliders at `top` and under it that moved.
    void PushTree(const engine::Transform& top);
    void Push(BodyRecord& record);
    void PullDynamicPoses();

    std::unique_ptr<Impl> impl_;
};

}  // namespace zen::physics
