#pragma once
// The game services: sign-in, achievements and the leaderboard, one for the whole application.
#include <cstdint>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

namespace zen {

class GooglePlayManager final : public engine::Behaviour {
public:
    static inline engine::Ref<GooglePlayManager> Instance;

    /// Registers the first one and keeps it across scene loads; a later copy destroys itself.
    void Awake() override;

    /// The interactive sign-in; its result is only logged.
    void Login();
    /// The platform's own screens, opened directly.
    void ShowAchivements();
    void ShowLeaderBoard();
    /// Sends `count` to the leaderboard while signed in.
    void SubmitHighScore(std::int32_t count);
    /// Reports the achievement at table index `id` (0-14) while signed in.
    void UnlockAchievement(int id);

    // The level scene's controls; offline each shows the "No Internet Access" notice.
    void LoadAchivementsButtonClicked();
    void LeaderBoardButtonClicked();
    void GoogleLoginButtonClicked();

    /// Signs out of the platform and draws the login control as signed out.
    void SignOut();

    [[nodiscard]] bool IsSignedIn() const;

private:
    /// The interactive sign-in behind the controls; a failed one changes nothing.
    void SignInFromControl();
};

}  // namespace zen
