#pragma once
// Rolls its object about its own z axis by +15 degrees a frame; per frame, so faster at a higher frame rate.
#include "platform/engine/Behaviour.h"

namespace zen {

class RightMover final : public engine::Behaviour {
public:
    void Update() override;
};

}  // namespace zen
