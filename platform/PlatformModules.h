#pragma once
// The platform layers every run needs beside the engine: physics, the UI's event system, a sound
// backend (the silent, recording one headless), the native popups, the house ad network, the
// game services and the social login. The renderer and the window are added by the windowed loop only.
#include <memory>

namespace zen::engine {
class Engine;
}
namespace zen::physics {
class PhysicsWorld;
}
namespace zen::ui {
class EventSystem;
}
namespace zen::audio {
class AudioBackend;
class SilentAudio;
}  // namespace zen::audio
namespace zen::sdk {
class GameServices;
class HouseAdNetwork;
class LocalNotifications;
class NativePopup;
class SocialLogin;
}  // namespace zen::sdk

namespace zen {

/// Makes every platform component and asset type known to content files (once per process).
void RegisterPlatformComponents();

class PlatformModules {
public:
    /// Joins `engine`; `silent` picks the recording backend instead of the sound device.
    PlatformModules(engine::Engine& engine, bool silent);
    /// Unloads the engine's scene first, so its components leave the modules in order.
    ~PlatformModules();
    PlatformModules(const PlatformModules&) = delete;
    PlatformModules& operator=(const PlatformModules&) = delete;

    [[nodiscard]] physics::PhysicsWorld& physics() { return *physics_; }
    [[nodiscard]] ui::EventSystem& events() { return *events_; }
    /// The recording backend of a silent run, else null.
    [[nodiscard]] audio::SilentAudio* silentAudio() const { return silent_; }
    [[nodiscard]] sdk::HouseAdNetwork& ads() { return *ads_; }
    [[nodiscard]] sdk::GameServices& gameServices() { return *gameServices_; }
    [[nodiscard]] sdk::SocialLogin& socialLogin() { return *socialLogin_; }

private:
    engine::Engine& engine_;
    std::unique_ptr<physics::PhysicsWorld> physics_;
    std::unique_ptr<ui::EventSystem> events_;
    std::unique_ptr<sdk::NativePopup> popups_;
    std::unique_ptr<audio::AudioBackend> audio_;
    audio::SilentAudio* silent_ = nullptr;
    std::unique_ptr<sdk::HouseAdNetwork> ads_;
    std::unique_ptr<sdk::GameServices> gameServices_;
    std::unique_ptr<sdk::SocialLogin> socialLogin_;
    std::unique_ptr<sdk::LocalNotifications> notifications_;
};

}  // namespace zen
