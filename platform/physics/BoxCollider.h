#pragma once
// A box collider: edges `size` around the centre, scaled and turned with its object.
#include "platform/physics/Collider.h"

namespace zen::physics {

class BoxCollider final : public Collider {
public:
    void Fields(engine::FieldVisitor& v) override;
    [[nodiscard]] ColliderShape Shape() const override;

    [[nodiscard]] engine::Vector3 size() const { return size_; }
    void SetSize(engine::Vector3 size);

private:
    engine::Vector3 size_{1.0f};
};

}  // namespace zen::physics
