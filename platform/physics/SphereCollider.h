#pragma once
// A sphere collider around the centre; it takes the largest axis of its object's scale.
#include "platform/physics/Collider.h"

namespace zen::physics {

class SphereCollider final : public Collider {
public:
    void Fields(engine::FieldVisitor& v) override;
    [[nodiscard]] ColliderShape Shape() const override;

    [[nodiscard]] float radius() const { return radius_; }
    void SetRadius(float radius);

private:
    float radius_ = 0.5f;
};

}  // namespace zen::physics
