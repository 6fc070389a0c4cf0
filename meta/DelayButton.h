#pragma once
// Keeps the button of its object unclickable for the first half second after each showing, so a
// tap meant for the screen before does not land on it.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"

namespace zen {

class DelayButton final : public engine::Behaviour {
public:
    void OnEnable() override;

private:
    engine::Routine Unlock();
};

}  // namespace zen
