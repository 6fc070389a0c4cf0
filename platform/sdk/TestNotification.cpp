/*
 * Offers a single operation, Send, which shows the component's text at once as a notification
 * titled with the product name, with no scheduling involved.
 */
#include "platform/sdk/TestNotification.h"

#include "platform/engine/Application.h"
#include "platform/sdk/LocalNotifications.h"

namespace zen::sdk {

void TestNotification::Fields(engine::FieldVisitor& v) { v.Field("text", text); }

void TestNotification::Operations(engine::OperationVisitor& v) { v.Operation("Send", [this] { Send(); }); }

void TestNotification::Send() {
    LocalNotifications::ShowNow({.title = engine::Application::productName(), .text = text});
}

}  // namespace zen::sdk
