#include "services/FacebookLogin.h"

#include "platform/engine/Lifetime.h"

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

void FacebookLogin::SaveDataAfterWinToServer() {}

void FacebookLogin::SaveCoinsToServer() {}

void FacebookLogin::SaveNewBoughtBallToServer() {}

void FacebookLogin::SaveSelectingBallToServer() {}

}  // namespace zen
