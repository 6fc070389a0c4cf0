#include "platform/sdk/Device.h"

#include <atomic>

#include "platform/engine/Log.h"

namespace zen::sdk {

namespace {
std::atomic<bool> networkReachable{true};
}

bool Device::IsNetworkReachable() { return networkReachable; }

void Device::SetNetworkReachable(bool reachable) { networkReachable = reachable; }

void Device::Vibrate() { engine::Debug::Log("Device vibrates"); }

}  // namespace zen::sdk
