#pragma once
// A rigid body: moves the colliders of its object, by the simulation (dynamic) or by code and its
// own velocity (kinematic). A dynamic body is simulated with the first of its object's colliders;
// any others follow it as kinematic ones. Without a collider a dynamic body does not move.
#include "platform/engine/GameObject.h"

namespace zen::physics {

struct BodyRecord;

enum class ForceMode {
    Force,    ///< a force in newtons, acting through the next physics step
    Impulse,  ///< a change of momentum at once
};

class Rigidbody final : public engine::Behaviour {
public:
    Rigidbody() = default;
    /// Copies the properties; the copy starts at rest.
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    void Fields(engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Kilograms; values below a small minimum count as that minimum.
    [[nodiscard]] float mass() const { return mass_; }
    void SetMass(float mass);
    [[nodiscard]] bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    /// Moved by code and its velocity (true) or by the simulation (false).
    [[nodiscard]] bool isKinematic() const { return isKinematic_; }
    /// Switches at once; the velocity carries over.
    void SetKinematic(bool kinematic);

    /// World-space velocity; a kinematic body reports the velocity it was given.
    [[nodiscard]] engine::Vector3 velocity() const;
    /// A kinematic body moves by it every physics step; a dynamic body goes on from it.
    void SetVelocity(engine::Vector3 v);
    /// World-space force or impulse through the centre of mass; no effect on a kinematic body.
    void AddForce(engine::Vector3 force, ForceMode mode = ForceMode::Force);
    /// Moves the body's object to a world position; a kinematic body pushes what it meets on the way.
    void MovePosition(engine::Vector3 position);

private:
    friend class PhysicsWorld;
    float mass_ = 1.0f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    engine::Vector3 velocity_{0.0f};
    BodyRecord* body_ = nullptr;  // the dynamic body that carries it, owned by the world
};

}  // namespace zen::physics
