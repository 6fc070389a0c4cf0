/*
 * Supplies the radius as a sphere shape with its box size left at zero; a changed radius rebuilds
 * a live body at once.
 */
#include "platform/physics/SphereCollider.h"

namespace zen::physics {

void SphereCollider::Fields(engine::FieldVisitor& v) {
    Collider::Fields(v);
    v.Field("radius", radius_);
}

ColliderShape SphereCollider::Shape() const { return {ShapeKind::Sphere, engine::Vector3(0.0f), radius_}; }

void SphereCollider::SetRadius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    Refresh();
}

}  // namespace zen::physics
