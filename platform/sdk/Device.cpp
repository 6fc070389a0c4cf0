#include "platform/sdk/Device.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/sdk/DefaultRoute.h"

namespace zen::sdk {

namespace {
using Clock = std::chrono::steady_clock;
// Routes change seldom; the game asks every frame.
constexpr auto kRouteLookupInterval = std::chrono::seconds(1);

enum class Forced { No, Reachable, Unreachable };
std::atomic<Forced> forced{Forced::No};

struct MachineAnswer {
    std::mutex mutex;
    std::optional<Clock::time_point> lookedUp;
    bool reachable = false;
};
MachineAnswer& TheMachineAnswer() {
    static MachineAnswer answer;
    return answer;
}

// Set by the windowed run only, before its first frame; a headless run has nothing to shake.
std::function<void()> rumbleHook;
std::function<void(const std::string&)> urlOpener;
}  // namespace

bool Device::IsNetworkReachable() {
    if (const Forced f = forced; f != Forced::No) return f == Forced::Reachable;
    MachineAnswer& machine = TheMachineAnswer();
    std::lock_guard lock(machine.mutex);
    const auto now = Clock::now();
    if (!machine.lookedUp || now - *machine.lookedUp >= kRouteLookupInterval) {
        machine.reachable = MachineHasDefaultRoute();
        machine.lookedUp = now;
    }
    return machine.reachable;
}

void Device::SetNetworkReachable(bool reachable) { forced = reachable ? Forced::Reachable : Forced::Unreachable; }

void Device::UseMachineNetwork() { forced = Forced::No; }

void Device::Vibrate() {
    engine::Debug::Log("Device vibrates");
    if (rumbleHook) rumbleHook();
}

void Device::SetRumble(std::function<void()> rumble) { rumbleHook = std::move(rumble); }

void Device::OpenURL(const std::string& url) {
    engine::Debug::Log("Open URL " + url);
    if (urlOpener) urlOpener(url);
}

void Device::SetUrlOpener(std::function<void(const std::string&)> opener) { urlOpener = std::move(opener); }

}  // namespace zen::sdk
