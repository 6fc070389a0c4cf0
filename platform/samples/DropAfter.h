#pragma once
// Lets its kinematic body fall under gravity after `seconds`.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"

namespace zen::samples {

class DropAfter final : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& v) override { v.Field("seconds", seconds); }
    void Start() override;

    float seconds = 1.0f;

private:
    engine::Routine Drop();
};

}  // namespace zen::samples
