#pragma once
// Counts the back key the way the level scene's controller reads it, to show who else saw a press.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Input.h"

namespace zen::test {

class BackKeyReader : public engine::Behaviour {
public:
    void Update() override {
        if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) ++backs;
    }
    int backs = 0;
};

}  // namespace zen::test
