#pragma once
// The network as a run sees it: the machine's own, switched off for the whole run by --offline,
// and switched by the network events of an input script, so that every branch the game takes
// without a network can be reached by a player and by a script.
#include "platform/engine/Input.h"

namespace zen::app {

class NetworkSwitch final : public engine::InputSource {
public:
    /// Sets the device's network for the run before anything asks for it: off when `offline`,
    /// else the machine's.
    static void Begin(bool offline);

    NetworkSwitch(engine::InputSource& inner, bool offline) : inner_(inner), offline_(offline) {}

    /// Polls `inner`, then applies a network event of the frame, unless the run is offline.
    void Poll(engine::InputState& state, double now) override;

private:
    engine::InputSource& inner_;
    bool offline_;
};

}  // namespace zen::app
