/*
 * Puts the platform's game services behind one manager that outlives scene loads. Awake gathers
 * the identifiers and activates the platform, and activated_ then guards the later uses of it. The
 * control handlers check the network first and go through SignInThen, which runs the wanted action
 * at once or after a successful Authenticate. The stored "GoogleLogin" value carries the player's
 * wish to the next start: SignInThen sets it, SignOut clears it, and Awake reads it for the silent
 * sign-in.
 */
#include "meta/GooglePlayManager.h"

#include "game_flow/GameManager.h"
#include "meta/NativeDialog.h"
#include "meta/NativeMessage.h"
#include "platform/engine/ContentLoader.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Lifetime.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Prefs.h"
#include "platform/sdk/Device.h"
#include "platform/sdk/GameServices.h"

namespace zen {

using engine::Prefs;

namespace {

/// The platform's answer is handed to the main loop, where `done` runs while `self` lives.
sdk::GameServices::Done OnMainLoop(engine::Ref<GooglePlayManager> self, std::function<void(bool)> done) {
    // This outer function may run on the platform's worker, so it only posts. `self` is tested
    // inside the posted part because the manager can be destroyed between the answer and the main
    // loop's turn.
    return [self = std::move(self), done = std::move(done)](bool success) {
        engine::MainThread::Post([self, done, success] {
            if (self) done(success);
        });
    };
}

// True means offline with the notice already shown, so a caller has only to return.
bool NoNetwork() {
    if (sdk::Device::IsNetworkReachable()) return false;
    NativeMessage("Network", "No Internet Access");
    return true;
}

}  // namespace

// A scene that holds the manager may load many times; keeping every copy would pile them up.
void GooglePlayManager::Awake() {
    if (Instance && Instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
    sdk::GameServices* services = sdk::GameServices::current();
    // The identifiers are read before the platform is activated: one missing setting is reported
    // and leaves activated_ false, which keeps the services off for this manager.
    try {
        leaderboard = GPGSIds::Id(GPGSIds::leaderboard_top_player);
        for (int i = 0; i < GPGSIds::kAchievementCount; ++i) achievementIds_[i] = GPGSIds::Achievement(i);
        if (services) services->Activate();
        // True only when there is a services object, which the later calls through current() rely
        // on.
        activated_ = services != nullptr;
    } catch (const engine::ContentError& e) {
        engine::Engine::current().ReportContentError(e.what());
    }
    // Has to follow the activation, without which Authenticate does nothing. Nobody waits for the
    // silent result, hence the empty handler.
    if (Prefs::GetInt("GoogleLogin", 0) != 0 && sdk::Device::IsNetworkReachable() && !IsSignedIn())
        Authenticate(true, [](bool) {});
}

bool GooglePlayManager::IsSignedIn() const {
    return activated_ && sdk::GameServices::current()->IsAuthenticated();
}

void GooglePlayManager::Authenticate(bool silent, std::function<void(bool)> done) {
    // Without an activated platform `done` is never called, so no caller may depend on getting an
    // answer.
    if (!activated_) return;
    sdk::GameServices::current()->Authenticate(silent, OnMainLoop(this, std::move(done)));
}

void GooglePlayManager::Login() {
    Authenticate(false, [](bool success) {
        engine::Debug::Log(success ? "You've successfully logged in" : "Login failed for some reason");
    });
}

void GooglePlayManager::ShowAchivements() {
    if (activated_) sdk::GameServices::current()->ShowAchievementsUI();
}

void GooglePlayManager::ShowLeaderBoard() {
    if (activated_) sdk::GameServices::current()->ShowLeaderboardUI();
}

// Signed out: the score is dropped; the next win submits the whole total again.
void GooglePlayManager::SubmitHighScore(std::int32_t count) {
    if (!IsSignedIn()) return;
    // `count` is copied into the handler, as the answer comes after this method has returned.
    sdk::GameServices::current()->ReportScore(count, leaderboard, OnMainLoop(this, [count](bool success) {
        if (success)
            engine::Debug::Log("HighScore" + std::to_string(count));
        else
            engine::Debug::Log("Leaderboard failed to send");
    }));
}

void GooglePlayManager::UnlockAchievement(int id) {
    if (!IsSignedIn()) return;
    if (id < 0 || id >= GPGSIds::kAchievementCount) return;
    // Reports full progress in one step; the result is not used, so no handler is given.
    sdk::GameServices::current()->ReportProgress(achievementIds_[static_cast<std::size_t>(id)], 100.0, {});
}

void GooglePlayManager::LoadAchivementsButtonClicked() {
    if (NoNetwork()) return;
    SignInThen([this] { ShowAchivements(); });
}

void GooglePlayManager::LeaderBoardButtonClicked() {
    if (NoNetwork()) return;
    SignInThen([this] { ShowLeaderBoard(); });
}

void GooglePlayManager::GoogleLoginButtonClicked() {
    if (NoNetwork()) return;
    if (IsSignedIn()) {
        // Raised before the dialog opens and lowered again by SignOut.
        NativeDialog::gamesFlag = true;
        NativeDialog("Google Play Games", "Are you sure!..Want to logout from google play games", "SignOut", "Cancel")
            .init();
        return;
    }
    SignInThen([] {
        if (GameManager::instance) GameManager::instance->SetGoogleLoginImage(true);
    });
}

void GooglePlayManager::SignInThen(std::function<void()> signedIn) {
    if (IsSignedIn()) {
        signedIn();
        return;
    }
    // A failed sign-in changes nothing: the stored wish stays as it was and the action is dropped.
    Authenticate(false, [signedIn = std::move(signedIn)](bool success) {
        if (!success) return;
        Prefs::SetInt("GoogleLogin", 1);
        signedIn();
    });
}

void GooglePlayManager::SignOut() {
    NativeDialog::gamesFlag = false;
    if (activated_) sdk::GameServices::current()->SignOut();
    // Written even when the platform was never activated, so that the next Awake does not sign in
    // silently.
    Prefs::SetInt("GoogleLogin", 0);
    if (GameManager::instance) GameManager::instance->SetGoogleLogout(true);
}

}  // namespace zen
