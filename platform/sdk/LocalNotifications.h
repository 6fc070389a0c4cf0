#pragma once
// The device's local notifications: reminders the system shows after a delay, even with the game
// closed. A desktop has no system that shows them while the game is not running, so the scheduled
// ones are kept in the data folder (notifications.json) with their due time on the wall clock, and
// the next start of the game says, in one log line each, which came due while it was closed. The
// file is one JSON object:
//   {"version": 1, "scheduled": [{"due": "2026-12-26T10:20:00.0000000+02:00", "title": "Zentrova",
//     "text": "Have You Forgotten Me !!", "largeIcon": "app_icon", "smallIcon": "icon_message",
//     "color": [0, 0.6, 1, 1]}]}
// where "due" is the local date and time with its offset (engine::DateTime's round-trip text).
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/DateTime.h"
#include "platform/engine/Math.h"
#include "platform/engine/SavedFile.h"

namespace zen::sdk {

class LocalNotifications {
public:
    struct Notification {
        double delaySeconds = 0.0;
        std::string title{};
        std::string text{};
        std::string largeIcon{};  ///< the application's icon
        std::string smallIcon{};  ///< the status-bar icon's style
        engine::Color color{1.0f};
    };
    struct Scheduled {
        engine::DateTime due;  ///< on the device clock
        Notification notification;
    };

    /// The service of a run whose data folder is `dataDir`. Reads the file: a notification whose
    /// due time has passed is said in one log line and dropped, the others stay scheduled. A
    /// damaged file is said in one line and moved aside at the next save.
    explicit LocalNotifications(const std::filesystem::path& dataDir);
    ~LocalNotifications();
    LocalNotifications(const LocalNotifications&) = delete;
    LocalNotifications& operator=(const LocalNotifications&) = delete;

    [[nodiscard]] static std::filesystem::path FilePath(const std::filesystem::path& dataDir);

    // The running service's operations; without one they do nothing.
    /// Keeps `notification` due `delaySeconds` from now on the device clock.
    static void Schedule(Notification notification);
    /// Drops every notification of the game that has not been shown yet.
    static void CancelAll();
    [[nodiscard]] static std::vector<Scheduled> scheduled();
    /// Shows `notification` on the desktop now (the session's notification service), or says in
    /// one log line why it cannot.
    static void ShowNow(const Notification& notification);

private:
    void Load();
    void SaveLocked();

    engine::SavedFile file_;
    std::mutex mutex_;
    std::vector<Scheduled> scheduled_;
};

}  // namespace zen::sdk
