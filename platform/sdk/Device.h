#pragma once
// The device as the game sees it: network reachability, the vibration pulse and opening a web page.
//
// There is no real network check yet: the device counts as reachable until told otherwise, which
// is what a command-line --offline switch and the tests do.
#include <functional>
#include <string>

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
    /// Opens `url` in the player's browser: logged, and passed to the opener if one is set (a run
    /// with a window sets one); an empty opener removes it.
    static void OpenURL(const std::string& url);
    static void SetUrlOpener(std::function<void(const std::string&)> opener);
};

}  // namespace zen::sdk
