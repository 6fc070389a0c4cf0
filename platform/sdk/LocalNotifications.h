#pragma once
// The device's local notifications: reminders the system shows after a delay, even with the game
// closed. This build has no system to hand them to, so it keeps the scheduled ones for whoever asks
// and logs each change.
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace zen::sdk {

class LocalNotifications {
public:
    struct Notification {
        double delaySeconds = 0.0;
        std::string title;
        std::string text;
        std::string largeIcon;  ///< the application's icon
        std::string smallIcon;  ///< the status-bar icon's style
        engine::Color color{1.0f};
    };

    static void Schedule(Notification notification);
    /// Drops every notification of the game that has not been shown yet.
    static void CancelAll();
    [[nodiscard]] static std::vector<Notification> scheduled();
};

}  // namespace zen::sdk
