#pragma once
// Spins a group of coins about its own y axis, a fixed step each frame.
#include "platform/engine/Behaviour.h"

namespace zen {

class CoinHolderRotator final : public engine::Behaviour {
public:
    void Update() override;
};

}  // namespace zen
