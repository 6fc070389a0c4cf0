#pragma once
// The game services: sign-in, achievements and the leaderboard, one for the whole application.
// Nobody can sign in yet, so scores and unlocks are dropped, as they are for a signed-out player.
#include <cstdint>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

namespace zen {

class GooglePlayManager final : public engine::Behaviour {
public:
    static inline engine::Ref<GooglePlayManager> Instance;

    /// Registers the first one and keeps it across scene loads; a later copy destroys itself.
    void Awake() override;

    /// Sends `count` to the leaderboard while signed in.
    void SubmitHighScore(std::int32_t count);

    // The level scene's controls; offline each shows the "No Internet Access" notice.
    void LoadAchivementsButtonClicked();
    void LeaderBoardButtonClicked();
    void GoogleLoginButtonClicked();

private:
    /// The interactive sign-in behind the controls; a failed one changes nothing.
    void SignInFromControl();
};

}  // namespace zen
