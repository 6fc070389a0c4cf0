#pragma once
// Remembers where the ball passed it, as the last check position of the level.
#include "platform/engine/Behaviour.h"

namespace zen {

class CheckPoint final : public engine::Behaviour {
public:
    void OnTriggerEnter(physics::Collider& other) override;
};

}  // namespace zen
