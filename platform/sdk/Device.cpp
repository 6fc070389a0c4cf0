#include "platform/sdk/Device.h"

#include <atomic>
#include <utility>

#include "platform/engine/Log.h"

namespace zen::sdk {

namespace {
std::atomic<bool> networkReachable{true};
// Set by the windowed run only, before its first frame; a headless run has nothing to shake.
std::function<void()> rumbleHook;
std::function<void(const std::string&)> urlOpener;
}  // namespace

bool Device::IsNetworkReachable() { return networkReachable; }

void Device::SetNetworkReachable(bool reachable) { networkReachable = reachable; }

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
