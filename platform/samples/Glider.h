#pragma once
// Drives its kinematic body at a constant velocity and brings it back to the start after
// `loopLength` units, so a sample keeps running.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace zen::samples {

class Glider final : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& v) override {
        v.Field("velocity", velocity);
        v.Field("loopLength", loopLength);
    }
    void Start() override;
    void FixedUpdate() override;

    engine::Vector3 velocity{0.0f, 0.0f, 4.0f};
    float loopLength = 40.0f;

private:
    engine::Vector3 start_{0.0f};
};

}  // namespace zen::samples
