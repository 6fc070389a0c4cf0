#pragma once
// The desktop's own notifications: the freedesktop notification service
// (org.freedesktop.Notifications) on the session's D-Bus. No bus is started to get one: a desktop
// without a session bus, or a bus that has no such service and cannot start one, shows nothing;
// nor does a browser.
#include <string>

namespace zen::sdk {

class DesktopNotifications {
public:
    /// How long a call waits for the service's answer.
    static constexpr int kAnswerMilliseconds = 2000;

    /// Shows `summary` and `body` now, from the application `appName`. False, with a one-line
    /// `problem` ("no session bus ..."), when no service took it.
    [[nodiscard]] static bool Show(const std::string& appName, const std::string& summary, const std::string& body,
                                   std::string& problem);
};

}  // namespace zen::sdk
