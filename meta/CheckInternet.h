#pragma once
// Hides its object, each time it is shown, when the device has no network route; objects tied to
// advertising (`onlyInternet` false) hide also while advertising is switched off remotely.
#include "platform/engine/Behaviour.h"

namespace zen {

class CheckInternet final : public engine::Behaviour {
public:
    bool onlyInternet = false;

    void Fields(engine::FieldVisitor& v) override;
    void OnEnable() override;
};

}  // namespace zen
