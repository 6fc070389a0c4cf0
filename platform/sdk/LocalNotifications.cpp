#include "platform/sdk/LocalNotifications.h"

#include <mutex>

#include "platform/engine/Log.h"

namespace zen::sdk {

namespace {
std::mutex mutex;
std::vector<LocalNotifications::Notification> pending;
}  // namespace

void LocalNotifications::Schedule(Notification notification) {
    engine::Debug::Log("Notification \"" + notification.text + "\" scheduled in " +
                       std::to_string(static_cast<long long>(notification.delaySeconds)) + " s");
    const std::lock_guard lock(mutex);
    pending.push_back(std::move(notification));
}

void LocalNotifications::CancelAll() {
    const std::lock_guard lock(mutex);
    pending.clear();
}

std::vector<LocalNotifications::Notification> LocalNotifications::scheduled() {
    const std::lock_guard lock(mutex);
    return pending;
}

}  // namespace zen::sdk
