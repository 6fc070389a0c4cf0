#pragma once
// Hears the confirmation dialog's answer ("0" yes, "1" no) on the object "AndroidDialogPopup":
// a yes signs out of the game services and/or logs out of the social login, as the dialog's flags
// ask; a no keeps both. Either way the flags are spent and the object goes.
#include <string>

#include "platform/engine/Behaviour.h"

namespace zen {

class NativeDialogHandler final : public engine::Behaviour {
public:
    /// Handed over by the dialog; nothing reads it.
    std::string urlString;

    void Fields(engine::FieldVisitor& v) override;
    void OnAnswer(const std::string& button);
};

}  // namespace zen
