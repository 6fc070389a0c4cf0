#pragma once
// The game services: sign-in, achievements and the leaderboard, one for the whole application.
// Results of the platform come on its worker and are handled on the main loop; nothing is queued,
// so an unlock or a score sent while signed out is dropped and sent again at the next check.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "meta/GPGSIds.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

namespace zen {

class GooglePlayManager final : public engine::Behaviour {
public:
    static inline engine::Ref<GooglePlayManager> Instance;

    /// The console's leaderboard identifier, from the build settings.
    std::string leaderboard;

    /// Registers the first one, keeps it across scene loads and activates the platform; a later
    /// copy destroys itself. Then the silent sign-in, when the player wished to be signed in.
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
    /// Runs `signedIn` on the main loop once the player is signed in: at once when already, else
    /// after a successful interactive sign-in, which also stores "GoogleLogin" = 1.
    void SignInThen(std::function<void()> signedIn);
    /// Starts a sign-in whose result `done` gets on the main loop, while this manager lives.
    void Authenticate(bool silent, std::function<void(bool)> done);

    std::array<std::string, GPGSIds::kAchievementCount> achievementIds_;
    bool activated_ = false;
};

}  // namespace zen
