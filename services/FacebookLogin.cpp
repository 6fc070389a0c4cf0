#include "services/FacebookLogin.h"

#include "platform/engine/Lifetime.h"
#include "platform/engine/Log.h"
#include "platform/sdk/Device.h"
#include "platform/sdk/NativePopup.h"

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
        sdk::NativePopup::ShowMessage("Network", "No Internet Access");
        return;
    }
    engine::Debug::Log("Facebook login is not available in this build");
}

void FacebookLogin::SaveDataAfterWinToServer() {}

void FacebookLogin::SaveCoinsToServer() {}

void FacebookLogin::SaveNewBoughtBallToServer() {}

void FacebookLogin::SaveSelectingBallToServer() {}

}  // namespace zen
