#include "services/FacebookLogin.h"

#include "game_flow/GameManager.h"
#include "meta/NativeMessage.h"
#include "platform/engine/Lifetime.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/sdk/Device.h"

namespace zen {

void FacebookLogin::Awake() {
    if (Instance && Instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

// Without a logged-in player there is no picture to show and no cloud profile to write.
void FacebookLogin::SetFbImage(engine::Ref<ui::Image>) {}

// With no social SDK in this build every login ends as a failed one: its error goes to the log.
void FacebookLogin::LoginToFacebook() {
    if (!sdk::Device::IsNetworkReachable()) {
        NativeMessage("Network", "No Internet Access");
        return;
    }
    engine::Debug::Log("Facebook login is not available in this build");
}

// The cloud record and the backend login stay: the next login merges the progress back.
void FacebookLogin::FacebookLogOut() {
    if (GameManager* game = GameManager::instance.get()) {
        game->SetGoogleLogout(false);
        game->ResetData();
        game->EnableDeadPanel();
        game->ReloadScene();
    }
    engine::Prefs::SetInt("OnfirstLogin", 0);
}

void FacebookLogin::SaveDataAfterWinToServer() {}

void FacebookLogin::SaveCoinsToServer() {}

void FacebookLogin::SaveNewBoughtBallToServer() {}

void FacebookLogin::SaveSelectingBallToServer() {}

}  // namespace zen
