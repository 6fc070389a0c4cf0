/*
 * Keeps the scheduled reminders in memory and in a JSON file that is rewritten after each change.
 * The constructor loads the file, drops reminders that came due in the meantime and then registers
 * the object as the current one, on which Schedule, CancelAll and scheduled act. Those three take
 * currentMutex first and the object's own mutex second, and new code must keep that order to avoid
 * a deadlock. Without a current object they change nothing.
 */
#include "platform/sdk/LocalNotifications.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/RegularFile.h"
#include "platform/sdk/DesktopNotifications.h"
#include "platform/sdk/DeviceClock.h"

namespace zen::sdk {

namespace {

using Json = nlohmann::ordered_json;
// Encode writes this number and Decode accepts no other, so raising it makes existing files
// unreadable unless Decode learns to read them.
constexpr int kVersion = 1;

// Guards the pointer below. Callers hold it for the whole of their work, so the destructor waits
// for them before the object goes away.
std::mutex currentMutex;
LocalNotifications* current = nullptr;

/// A file that cannot be read as the notifications; the message names the field.
class NotificationsFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

engine::DateTime Now() {
    const DeviceClock::Reading now = DeviceClock::Now();
    return {now.utc, now.offset};
}

// `at` is the path of the entry, so a bad title in the third entry reads "scheduled[2].title: not
// a text".
std::string Text(const Json& entry, const char* field, const std::string& at) {
    const auto found = entry.find(field);
    if (found == entry.end() || !found->is_string()) throw NotificationsFileError(at + "." + field + ": not a text");
    return found->get<std::string>();
}

engine::Color ColorOf(const Json& entry, const std::string& at) {
    const auto found = entry.find("color");
    if (found == entry.end() || !found->is_array() || found->size() != 4)
        throw NotificationsFileError(at + ".color: not four numbers");
    float parts[4];
    for (std::size_t i = 0; i < 4; ++i) {
        const Json& part = (*found)[i];
        if (!part.is_number() || !std::isfinite(part.get<double>()))
            throw NotificationsFileError(at + ".color: not four numbers");
        parts[i] = part.get<float>();
    }
    return {parts[0], parts[1], parts[2], parts[3]};
}

// All or nothing: one bad entry throws and the entries before it are lost with it, so the caller
// never gets part of a list.
std::vector<LocalNotifications::Scheduled> Decode(const std::string& bytes) {
    // With exceptions turned off, broken JSON yields a discarded value, which is not an object and
    // fails the next check.
    const Json json = Json::parse(bytes, nullptr, false);
    if (!json.is_object()) throw NotificationsFileError("not a JSON object");
    const auto version = json.find("version");
    if (version == json.end() || !version->is_number_integer())
        throw NotificationsFileError("version: not a whole number");
    // Checked before the list, so a file of another version is reported as such and not as one
    // with a bad field.
    if (version->get<long long>() != kVersion)
        throw NotificationsFileError("version " + version->dump() + " is not one this build reads");
    const auto list = json.find("scheduled");
    if (list == json.end() || !list->is_array()) throw NotificationsFileError("scheduled: not a list");
    std::vector<LocalNotifications::Scheduled> scheduled;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& entry = (*list)[i];
        const std::string at = "scheduled[" + std::to_string(i) + "]";
        if (!entry.is_object()) throw NotificationsFileError(at + ": not an object");
        const std::optional<engine::DateTime> due = engine::DateTime::ParseRoundTrip(Text(entry, "due", at));
        if (!due) throw NotificationsFileError(at + ".due: not a date and time with its offset");
        scheduled.push_back({*due,
                             {.title = Text(entry, "title", at),
                              .text = Text(entry, "text", at),
                              .largeIcon = Text(entry, "largeIcon", at),
                              .smallIcon = Text(entry, "smallIcon", at),
                              .color = ColorOf(entry, at)}});
    }
    return scheduled;
}

std::string Encode(const std::vector<LocalNotifications::Scheduled>& scheduled) {
    Json list = Json::array();
    for (const LocalNotifications::Scheduled& s : scheduled) {
        const LocalNotifications::Notification& n = s.notification;
        // Pairs that begin with a text become the fields of an object, while the four plain
        // numbers of the color stay an array, the shape ColorOf expects.
        list.push_back({{"due", s.due.ToRoundTrip()},
                        {"title", n.title},
                        {"text", n.text},
                        {"largeIcon", n.largeIcon},
                        {"smallIcon", n.smallIcon},
                        {"color", {n.color.x, n.color.y, n.color.z, n.color.w}}});
    }
    // The replace handler swaps invalid UTF-8 in a title or text for the replacement character;
    // the default handler would throw and the save would fail.
    return Json{{"version", kVersion}, {"scheduled", std::move(list)}}.dump(1, ' ', false,
                                                                           Json::error_handler_t::replace) +
           "\n";
}

}  // namespace

LocalNotifications::LocalNotifications(const std::filesystem::path& dataDir)
    : file_(FilePath(dataDir), "notifications file") {
    // Runs before the object is registered, so a Schedule from another thread cannot add a
    // reminder that the loaded list would then overwrite.
    Load();
    const std::lock_guard lock(currentMutex);
    current = this;
}

LocalNotifications::~LocalNotifications() {
    const std::lock_guard lock(currentMutex);
    // A later object may have taken over the registration, and it must keep it.
    if (current == this) current = nullptr;
}

std::filesystem::path LocalNotifications::FilePath(const std::filesystem::path& dataDir) {
    return dataDir / "notifications.json";
}

void LocalNotifications::Load() {
    const engine::FileBytes read = engine::ReadRegularFile(file_.file());
    // No file is the normal state before the first save: the list stays empty and nothing is
    // logged.
    if (read.state == engine::FileBytes::State::missing) return;
    const std::lock_guard lock(mutex_);
    try {
        if (read.state == engine::FileBytes::State::refused) throw NotificationsFileError(read.problem);
        // If Decode throws, the assignment does not happen and the list stays empty.
        scheduled_ = Decode(read.bytes);
    } catch (const NotificationsFileError& e) {
        engine::Debug::LogError(file_.file().string() + ": " + e.what() +
                                "; no reminder is kept from it, and it is moved aside at the next save");
        file_.MoveAsideAtNextSave();
        return;
    }
    // What the system would have shown while the game was closed: the player is back now.
    const engine::DateTime now = Now();
    const std::size_t before = scheduled_.size();
    std::erase_if(scheduled_, [&now](const Scheduled& s) {
        // A reminder due exactly now has a span of zero and counts as due; one due a second from
        // now stays.
        if (s.due - now > engine::DateTime::Span::zero()) return false;
        engine::Debug::Log("Welcome back: the reminder \"" + s.notification.text + "\" came due at " +
                           s.due.ToRoundTrip() + " while the game was closed");
        return true;
    });
    // Saved only if something was dropped, so the same reminder is not announced again at the next
    // start.
    if (scheduled_.size() != before) SaveLocked();
}

// The caller holds mutex_, since the whole list is encoded here.
void LocalNotifications::SaveLocked() { file_.Save(Encode(scheduled_)); }

void LocalNotifications::Schedule(Notification notification) {
    // The cast cuts off the fraction in the log alone: a delay of 90.7 s is logged as 90, while
    // the due time below is computed from the full value.
    engine::Debug::Log("Notification \"" + notification.text + "\" scheduled in " +
                       std::to_string(static_cast<long long>(notification.delaySeconds)) + " s");
    const std::lock_guard currentLock(currentMutex);
    if (!current) return;
    const std::lock_guard lock(current->mutex_);
    // Stored as a point in time and not as a delay, so it keeps its meaning after a restart.
    const engine::DateTime due = Now().AddSeconds(notification.delaySeconds);
    current->scheduled_.push_back({due, std::move(notification)});
    current->SaveLocked();
}

void LocalNotifications::CancelAll() {
    const std::lock_guard currentLock(currentMutex);
    if (!current) return;
    const std::lock_guard lock(current->mutex_);
    // With nothing to cancel the file is left untouched.
    if (current->scheduled_.empty()) return;
    current->scheduled_.clear();
    current->SaveLocked();
}

// Returns a copy made under both locks, so the caller can walk through it while other threads
// schedule or cancel.
std::vector<LocalNotifications::Scheduled> LocalNotifications::scheduled() {
    const std::lock_guard currentLock(currentMutex);
    if (!current) return {};
    const std::lock_guard lock(current->mutex_);
    return current->scheduled_;
}

// Neither reads nor changes the scheduled list. A failure is only logged with its reason, and the
// caller is not told.
void LocalNotifications::ShowNow(const Notification& notification) {
    std::string problem;
    if (DesktopNotifications::Show(engine::Application::productName(), notification.title, notification.text,
                                   problem)) {
        engine::Debug::Log("Notification \"" + notification.text + "\" shown on the desktop");
    } else {
        engine::Debug::Log("Notification \"" + notification.text + "\" not shown: " + problem);
    }
}

}  // namespace zen::sdk
