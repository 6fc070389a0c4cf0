#pragma once
// Spins its object about its own y axis at a steady rate.
#include "platform/engine/Behaviour.h"

namespace zen {

class RotatorCube final : public engine::Behaviour {
public:
    float rotatingSpeed = 0.0f;  ///< in steps of 30 degrees per second

    void Fields(engine::FieldVisitor& v) override { v.Field("rotatingSpeed", rotatingSpeed); }
    void Update() override;
};

}  // namespace zen
