#pragma once
// The social login and its cloud copy of the progress, one for the whole application. Nobody can
// log in yet: the profile picture stays as authored and nothing is sent to the cloud.
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"

namespace zen {

class FacebookLogin final : public engine::Behaviour {
public:
    static inline engine::Ref<FacebookLogin> Instance;

    /// Registers the first one and keeps it across scene loads; a later copy destroys itself.
    void Awake() override;

    /// Shows the logged-in player's picture in `image`.
    void SetFbImage(engine::Ref<ui::Image> image);
    /// The level scene's login control: offline, the "No Internet Access" notice.
    void LoginToFacebook();
    /// The yes answer of the logout dialog: the level scene shows the logged-out control, local
    /// progress is wiped and the level scene loads again.
    void FacebookLogOut();
    void SaveDataAfterWinToServer();
    void SaveCoinsToServer();
    void SaveNewBoughtBallToServer();
    void SaveSelectingBallToServer();
};

}  // namespace zen
