#pragma once
// Moves each child up and back down, child i with ease i, so every ease can be seen side by side.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"

namespace zen::samples {

class EaseRow final : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& v) override {
        v.Field("height", height);
        v.Field("duration", duration);
    }
    void Start() override;

    float height = 3.0f;
    float duration = 1.5f;

private:
    engine::Routine Swing();
};

}  // namespace zen::samples
