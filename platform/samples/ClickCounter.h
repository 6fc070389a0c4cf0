#pragma once
// Counts button clicks into a label; its Increment operation takes the step as an argument.
#include <cstdint>

#include "platform/engine/Behaviour.h"
#include "platform/ui/Text.h"

namespace zen::samples {

class ClickCounter final : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& v) override { v.Field("label", label); }
    void Operations(engine::OperationVisitor& v) override {
        v.Operation("Increment", [this](std::int32_t step) { Increment(step); });
    }
    void Increment(std::int32_t step);

    engine::Ref<ui::Text> label;
    std::int32_t count = 0;
};

}  // namespace zen::samples
