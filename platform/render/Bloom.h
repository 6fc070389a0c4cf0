#pragma once
// Glow around the bright parts of the picture, on the main camera's object; the behaviour's
// enabled switch turns it on and off. Parts brighter than `threshold` (0..1) are blurred and
// added back `intensity` times.
#include "platform/engine/GameObject.h"

namespace zen::render {

class Bloom final : public engine::Behaviour {
public:
    float intensity = 1.0f;
    float threshold = 0.8f;

    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace zen::render
