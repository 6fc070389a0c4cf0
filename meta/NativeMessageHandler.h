#pragma once
// Hears the dismissal of a notice on the object "AndroidMessagePopup": game time runs again and
// the object goes.
#include "platform/engine/Behaviour.h"

namespace zen {

class NativeMessageHandler final : public engine::Behaviour {
public:
    void OnDismissed();
};

}  // namespace zen
