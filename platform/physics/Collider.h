#pragma once
// The base of the box and sphere colliders: a shape on its object that takes part in the physics
// world while it is enabled and its object is active.
//
// The shape's properties are set through operations, which rebuild its body at once; the physics
// step itself only looks at the object's pose, so that an unmoved course costs little.
#include <cstdint>

#include "platform/engine/GameObject.h"

namespace zen::physics {

class Rigidbody;
struct BodyRecord;

enum class ShapeKind : std::uint8_t { Box, Sphere };

/// A collider's shape in its object's own units, before the object's scale.
struct ColliderShape {
    ShapeKind kind = ShapeKind::Box;
    engine::Vector3 size{1.0f};  ///< box edges
    float radius = 0.5f;         ///< sphere radius
};

class Collider : public engine::Behaviour {
public:
    Collider() = default;
    /// Copies the properties; the copy joins the world on its own.
    Collider(const Collider& other);
    ~Collider() override;

    void Fields(engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Reports overlaps without pushing or being pushed.
    [[nodiscard]] bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    /// Offset of the shape from the object's origin, in its own units.
    [[nodiscard]] engine::Vector3 center() const { return center_; }
    void SetCenter(engine::Vector3 center);
    [[nodiscard]] virtual ColliderShape Shape() const = 0;

    /// The enabled rigid body on the same object, which moves this collider; null for a static one.
    [[nodiscard]] Rigidbody* attachedRigidbody() const;
    /// Part of the physics world now (enabled, active, and a world exists).
    [[nodiscard]] bool inWorld() const { return body_ != nullptr; }

protected:
    /// Builds the body again after a property changed.
    void Refresh();

private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    engine::Vector3 center_{0.0f};
    BodyRecord* body_ = nullptr;  // owned by the world
};

}  // namespace zen::physics
