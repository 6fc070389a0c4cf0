#pragma once
// The device as the game sees it: network reachability, the vibration pulse and opening a web page.
#include <functional>
#include <string>

namespace zen::sdk {

class Device {
public:
    /// Whether the device has a network route: the machine's own default route, or in a page the
    /// browser's online state (looked up at most once a second), unless an answer is forced.
    [[nodiscard]] static bool IsNetworkReachable();
    /// Forces the answer, as --offline, an input script's network event and the tests do.
    static void SetNetworkReachable(bool reachable);
    /// Back to the machine's own answer.
    static void UseMachineNetwork();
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
