#include "meta/GooglePlayManager.h"

#include "platform/engine/Lifetime.h"
#include "platform/engine/Log.h"
#include "platform/sdk/Device.h"
#include "platform/sdk/NativePopup.h"

namespace zen {

// A scene that holds the manager may load many times; keeping every copy would pile them up.
void GooglePlayManager::Awake() {
    if (Instance && Instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void GooglePlayManager::Login() { engine::Debug::Log("Login failed for some reason"); }

void GooglePlayManager::ShowAchivements() {}

void GooglePlayManager::ShowLeaderBoard() {}

// Signed out: the score is dropped; the next win submits the whole total again.
void GooglePlayManager::SubmitHighScore(std::int32_t) {}

void GooglePlayManager::UnlockAchievement(int) {}

void GooglePlayManager::SignOut() {}

bool GooglePlayManager::IsSignedIn() const { return false; }

void GooglePlayManager::LoadAchivementsButtonClicked() { SignInFromControl(); }

void GooglePlayManager::LeaderBoardButtonClicked() { SignInFromControl(); }

void GooglePlayManager::GoogleLoginButtonClicked() { SignInFromControl(); }

// Nobody is ever signed in here, so each control goes straight to a sign-in, which this build
// cannot complete.
void GooglePlayManager::SignInFromControl() {
    if (!sdk::Device::IsNetworkReachable()) {
        sdk::NativePopup::ShowMessage("Network", "No Internet Access");
        return;
    }
    engine::Debug::Log("Login failed for some reason");
}

}  // namespace zen
