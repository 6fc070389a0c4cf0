#pragma once
// A debug control: shows a notification on the desktop at once, as the reminder would look when
// the system shows it, so that a developer can see the desktop's notification service take it.
#include <string>

#include "platform/engine/Behaviour.h"

namespace zen::sdk {

class TestNotification final : public engine::Behaviour {
public:
    std::string text;  ///< the notification's text; its title is the product name

    void Fields(engine::FieldVisitor& v) override;
    void Operations(engine::OperationVisitor& v) override;

    void Send();
};

}  // namespace zen::sdk
