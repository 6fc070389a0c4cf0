/*
 * Picks the network state a run starts with and lets input events change it while frames are
 * polled.
 */
#include "app/NetworkSwitch.h"

#include "platform/engine/Log.h"
#include "platform/sdk/Device.h"

namespace zen::app {

void NetworkSwitch::Begin(bool offline) {
    if (offline) {
        sdk::Device::SetNetworkReachable(false);
    } else {
        sdk::Device::UseMachineNetwork();
    }
}

void NetworkSwitch::Poll(engine::InputState& state, double now) {
    inner_.Poll(state, now);
    // The inner source has already filled `state`; offline drops only the switch.
    if (!state.network || offline_) return;
    sdk::Device::SetNetworkReachable(*state.network);
    engine::Debug::Log(*state.network ? "network: reachable" : "network: not reachable");
}

}  // namespace zen::app
