/*
 * Builds the platform services around an engine and takes them down again. The constructor creates
 * the services, registers the component types, chooses a sound backend and joins four modules to
 * the engine. The engine and the audio device get raw pointers while this object keeps ownership,
 * so the destructor must unload the scene and withdraw those pointers before the members are
 * destroyed.
 */
#include "platform/PlatformModules.h"

#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/MixerAudio.h"
#include "platform/audio/SilentAudio.h"
#include "platform/engine/ComponentTypes.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderComponents.h"
#include "platform/samples/SampleComponents.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/BackendStartUp.h"
#include "platform/sdk/GameServices.h"
#include "platform/sdk/GameServicesOverlay.h"
#include "platform/sdk/HouseAdNetwork.h"
#include "platform/sdk/HouseAdOverlay.h"
#include "platform/sdk/LocalNotifications.h"
#include "platform/sdk/NativePopup.h"
#include "platform/sdk/PopupOverlay.h"
#include "platform/sdk/SocialLogin.h"
#include "platform/sdk/SocialLoginOverlay.h"
#include "platform/sdk/TestNotification.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiComponents.h"

namespace zen {

void RegisterPlatformComponents() {
    // The initialiser of a local static runs once, even with several threads calling, so later
    // calls register nothing twice.
    static const bool once = [] {
        physics::RegisterPhysicsComponents();
        render::RegisterRenderComponents();
        ui::RegisterUiComponents();
        audio::RegisterAudioComponents();
        audio::RegisterAudioAssets();
        samples::RegisterSampleComponents();
        engine::ComponentTypes::Register<sdk::PopupOverlay>("PopupOverlay");
        engine::ComponentTypes::Register<sdk::HouseAdOverlay>("HouseAdOverlay");
        engine::ComponentTypes::Register<sdk::GameServicesOverlay>("GameServicesOverlay");
        engine::ComponentTypes::Register<sdk::SocialLoginOverlay>("SocialLoginOverlay");
        engine::ComponentTypes::Register<sdk::TestNotification>("TestNotification");
        return true;
    }();
    (void)once;
}

// Members are initialised in the order of their declaration in the class, not of this list. audio_
// is missing here because the body chooses its type.
PlatformModules::PlatformModules(engine::Engine& engine, bool silent)
    : engine_(engine),
      physics_(std::make_unique<physics::PhysicsWorld>()),
      events_(std::make_unique<ui::EventSystem>()),
      popups_(std::make_unique<sdk::NativePopup>()),
      ads_(std::make_unique<sdk::HouseAdNetwork>(engine.config().contentPath)),
      gameServices_(std::make_unique<sdk::GameServices>(engine.config().contentPath, engine.config().dataPath)),
      socialLogin_(std::make_unique<sdk::SocialLogin>(engine.config().contentPath, engine.config().dataPath)),
      notifications_(std::make_unique<sdk::LocalNotifications>(engine.config().dataPath)) {
    RegisterPlatformComponents();
    if (silent) {
        auto recording = std::make_unique<audio::SilentAudio>();
        // The plain pointer is taken before the move empties `recording`. It stays valid as long
        // as audio_ owns the backend, and remains null in a run with sound.
        silent_ = recording.get();
        audio_ = std::move(recording);
    } else {
        audio_ = std::make_unique<audio::MixerAudio>();
    }
    // The device gets a pointer it does not own, which is why the destructor resets it.
    audio::AudioDevice::Set(audio_.get());
    engine_.AddModule(physics_.get());
    engine_.AddModule(events_.get());
    engine_.AddModule(popups_.get());
    engine_.AddModule(gameServices_.get());
    // The leaderboards are shared only with the players of a server; the local store keeps them local.
    gameServices_->SetSharedLeaderboard(std::make_shared<sdk::SharedLeaderboard>([] {
        std::shared_ptr<sdk::Backend> client = sdk::BackendStartUp::Client();
        return client && client->IsServer() ? client : nullptr;
    }));
}

PlatformModules::~PlatformModules() {
    // The scene goes first, while the modules its components leave are still there.
    engine_.UnloadScene();
    // Modules leave in the reverse of the order they joined. All four are still alive here, since
    // members are destroyed only after this body ends.
    engine_.RemoveModule(gameServices_.get());
    engine_.RemoveModule(popups_.get());
    engine_.RemoveModule(events_.get());
    engine_.RemoveModule(physics_.get());
    // Cleared while audio_ still exists, so the device never points at a destroyed backend.
    audio::AudioDevice::Set(nullptr);
    // The run's events are in the analytics file before the next run, or the process, begins.
    sdk::Analytics::Close();
}

}  // namespace zen
