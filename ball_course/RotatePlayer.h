#pragma once
// Spins its object about its own y axis, a fixed step each frame.
#include "platform/engine/Behaviour.h"

namespace zen {

class RotatePlayer final : public engine::Behaviour {
public:
    void Update() override;
};

}  // namespace zen
