#pragma once
// The device as the game sees it: network reachability and the vibration pulse.
#include <functional>
//
// There is no real network check yet: the device counts as reachable until told otherwise, which
// is what a command-line --offline switch and the tests do.

namespace zen::sdk {

class Device {
public:
    /// Whether the device has a network route.
    [[nodiscard]] static bool IsNetworkReachable();
    static void SetNetworkReachable(bool reachable);
    /// One pulse of the platform's default length: logged, and passed to the rumble hook if one is set.
    static void Vibrate();
    /// What Vibrate also does, such as rumbling a game controller; an empty hook removes it.
    static void SetRumble(std::function<void()> rumble);
};

}  // namespace zen::sdk
