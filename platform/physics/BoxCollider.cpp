/*
 * Supplies the box edges as the collider's shape; a changed size rebuilds a live body at once, an
 * equal one returns early.
 */
#include "platform/physics/BoxCollider.h"

namespace zen::physics {

void BoxCollider::Fields(engine::FieldVisitor& v) {
    Collider::Fields(v);
    v.Field("size", size_);
}

ColliderShape BoxCollider::Shape() const { return {ShapeKind::Box, size_, 0.0f}; }

void BoxCollider::SetSize(engine::Vector3 size) {
    if (size_ == size) return;
    size_ = size;
    Refresh();
}

}  // namespace zen::physics
