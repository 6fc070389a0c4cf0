#include "platform/sdk/Device.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/sdk/DefaultRoute.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

// A page has no route table: the browser says whether it is online (1) or not (0). Node.js has no
// navigator (-1), and its file system is the machine's own.
EM_JS(int, zen_browser_online, (), { return typeof navigator === 'undefined' ? -1 : (navigator.onLine ? 1 : 0); });
#endif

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

bool MachineReachable() {
#ifdef __EMSCRIPTEN__
    if (const int online = zen_browser_online(); online >= 0) return online == 1;
#endif
    return MachineHasDefaultRoute();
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
        machine.reachable = MachineReachable();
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
