// The start screen and what the level scene shows around it: settings, daily rewards and shop
// panels, quit panel, rate prompt, coming-soon notice, login buttons, vibration and bloom switches.
#include <string>

#include "game_flow/Configure.h"
#include "game_flow/GameManager.h"
#include "meta/Achievements.h"
#include "meta/AudioManager.h"
#include "meta/DailyRewards.h"
#include "meta/GooglePlayManager.h"
#include "meta/NativeMessage.h"
#include "platform/engine/Application.h"
#include "platform/engine/BuildSettings.h"
#include "platform/engine/ContentLoader.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/Prefs.h"
#include "platform/sdk/BackendStartUp.h"
#include "platform/sdk/Device.h"
#include "platform/sdk/LocalNotifications.h"
#include "platform/sdk/SocialLogin.h"
#include "services/FacebookLogin.h"
#include "services/GameAnalytics.h"
#include "services/GoogleMediationController.h"

namespace zen {

using engine::Prefs;

namespace {

constexpr engine::Color kVibrationOffColor{0.5f, 0.5f, 0.5f, 1.0f};
// One past the default maxLevel of 100. It is a separate constant, so a change to the number of
// levels has to be made here too.
constexpr std::int32_t kLevelAfterTheLast = 101;
// Twelve hours, or 43200 seconds.
constexpr double kReminderDelaySeconds = 12 * 60 * 60;

}  // namespace

// Puts up the start screen. Every path through ShowAdAtWin_Lose that finishes ends here, with or
// without an interstitial, so this is also where the black cover is taken away.
void GameManager::UIAtStart() {
    auto* achievements = GetComponent<Achievements>();
    if (achievements) achievements->LoadAllAchievements();
    SetUIPanels(true, true, false, false, false, false);
    Configure& configure = *Configure::instance;
    // The prompt needs a stored LastLevel of 5 or more, no ad flagged through adShown,
    // CanShowRateUs still 0, and a level that has reached NotAgain.
    const bool rateUsDue = Prefs::HasKey("LastLevel") && Prefs::GetInt("LastLevel") >= 5 && !configure.adShown &&
                           Prefs::GetInt("CanShowRateUs", 0) == 0 && levelID >= Prefs::GetInt("NotAgain");
    if (rateUsDue) {
        UI.rateUsPanel->SetActive(true);
        Prefs::SetInt("CanShowRateUs", 1);
        // Pushes the next possible prompt five levels on: shown at level 7, it stores 12. The
        // saturating add keeps a huge levelID from overflowing.
        Prefs::SetInt("NotAgain", engine::SaturatingAdd(levelID, 5));
    }
    // Cleared only after the test above has read it, so one ad holds back the prompt for one start
    // screen and not for later ones.
    configure.adShown = false;
    if (levelID == kLevelAfterTheLast) {
        engine::Debug::Log("Final Level Completed");
        UI.CommingSoonPanel->SetActive(true);
    }
    // Lifted after the panels are chosen, so the cover hides the switch between them.
    UI.BlackPanel->gameObject().SetActive(false);
    if (achievements) achievements->UnlockAchievementsAfterWin();
    if (GoogleMediationController::Instance) GoogleMediationController::Instance->DestroyBanner();
}

void GameManager::ClickSound() {
    if (AudioManager::instance) AudioManager::instance->ClickSound();
}

// SetUIPanels has no argument for the settings panel, so that panel is switched separately here
// and in CloseSettings. The start panel goes away while the game panel stays.
void GameManager::OpenSettings() {
    SetUIPanels(false, true, false, false, false, false);
    UI.settingsPanel->SetActive(true);
    GameAnalytics::TrackData("SettingsPanel");
    ClickSound();
}

// Returns to the same pair of panels that UIAtStart shows, start and game; the other closing
// methods for daily rewards and the shop do likewise.
void GameManager::CloseSettings() {
    SetUIPanels(true, true, false, false, false, false);
    UI.settingsPanel->SetActive(false);
    ClickSound();
}

// Unlike the settings, this hides the game panel as well, leaving daily rewards as the one panel
// asked for.
void GameManager::OpenDailyRewards() {
    SetUIPanels(false, false, false, false, true, false);
    UI.dailyRewardsPanel->SetActive(true);
    ClickSound();
    GameAnalytics::TrackData("DailyRewards");
}

void GameManager::CloseDailyRewards() {
    SetUIPanels(true, true, false, false, false, false);
    UI.dailyRewardsPanel->SetActive(false);
    ClickSound();
}

// Keeps the start panel on beneath the shop and hides the game panel.
void GameManager::OpenPlayerShop() {
    SetUIPanels(true, false, false, false, false, true);
    UI.playerShop->SetActive(true);
    GameAnalytics::TrackData("PlayerShop");
    ClickSound();
}

void GameManager::ClosePlayerSHop() {
    SetUIPanels(true, true, false, false, false, false);
    UI.playerShop->SetActive(false);
    ClickSound();
}

// Does nothing while canQuit is false, so a quit request at that time is neither shown nor
// tracked.
void GameManager::QuitPanel() {
    if (!canQuit) return;
    UI.QuitPanel->SetActive(true);
    GameAnalytics::TrackData("QuitPanel");
}

void GameManager::CloseQuitPanel() {
    UI.QuitPanel->SetActive(false);
    ClickSound();
}

void GameManager::QuitGame() {
    engine::Application::Quit();
    ClickSound();
}

// Only hides the panel. The level for the next prompt was already stored when UIAtStart showed
// this one, so closing it has no effect on that rule.
void GameManager::CloseRateUs() {
    UI.rateUsPanel->SetActive(false);
    ClickSound();
}

// This build has no store page to open, so only the offline notice is left to show.
void GameManager::RateUsClicked() {
    ClickSound();
    if (!sdk::Device::IsNetworkReachable()) {
        NativeMessage("Network", "No Internet Access");
        return;
    }
    // The address comes from the build settings. A ContentError is logged and goes no further, so
    // a failed lookup costs the player the page but does not escape from the click handler.
    try {
        sdk::Device::OpenURL(engine::BuildSetting(engine::Application::contentPath(), "storePage"));
    } catch (const engine::ContentError& e) {
        engine::Debug::LogError(std::string("cannot open the store page: ") + e.what());
    }
}

void GameManager::CloseCommingSoon() {
    UI.CommingSoonPanel->SetActive(false);
    ClickSound();
}

void GameManager::changeScreen(const std::string& newScreenName) { GameAnalytics::TrackData(newScreenName); }

// Flips the switch and stores it as 1 or 0, the form RestoreVibration reads back. The device
// buzzes only when switching on, which lets the player feel the new setting.
void GameManager::ToggleVibration() {
    isVibrating = !isVibrating;
    Prefs::SetInt("Vibration", isVibrating ? 1 : 0);
    engine::Debug::Log(isVibrating ? "Vibration set to on" : "Vibration set to off");
    ShowVibrationSwitch();
    if (isVibrating) sdk::Device::Vibrate();
    ClickSound();
}

// The new state is kept in BloomEffect alone; no preference is written here.
void GameManager::TurnOnOFFBloom() {
    BloomEffect->SetEnabled(!BloomEffect->enabled());
    ClickSound();
}

// Draws both login controls from stored and live state. The games button depends only on the
// GoogleLogin preference; the social button also weighs the network and whether OnfirstLogin is
// set.
void GameManager::SetLoginButtons() {
    const bool signedIn = Prefs::GetInt("GoogleLogin") == 1;
    ShowGoogleSignedIn(signedIn, signedIn ? "Logout" : "Login");

    const sdk::SocialLogin* social = sdk::SocialLogin::current();
    // Being true implies that social is not null, which the later call through the pointer relies
    // on.
    const bool loggedIn = social && social->IsLoggedIn();
    const bool network = sdk::Device::IsNetworkReachable();
    const bool merged = Prefs::GetInt("OnfirstLogin", 0) != 0;
    if (loggedIn && merged && network) {
        const std::shared_ptr<sdk::Backend> backend = sdk::BackendStartUp::Client();
        const std::optional<sdk::BackendUser> user = backend ? backend->CurrentUser() : std::nullopt;
        // The button turns to "Logout" only once the backend also has an authenticated user with
        // an id. Otherwise it is left as it was, because the return below skips the logged-out
        // look.
        if (social->IsLoggedIn() && user && user->IsAuthenticated() && !user->ObjectId().empty()) {
            ShowSocialLoggedIn(true, "Logout");
            UI.parseID->text = "ID : " + user->ObjectId();
        }
        return;
    }
    // Logged in socially but OnfirstLogin is still 0: FacebookLogin takes over, and this method
    // leaves the social button alone.
    if (network && loggedIn && !merged) {
        if (FacebookLogin::Instance) FacebookLogin::Instance->facebookInited();
        return;
    }
    // Reached when nobody is logged in, and also when the network is down: a player who is logged
    // in but offline sees "Login".
    ShowSocialLoggedIn(false, "Login");
}

// The colour names the action on offer, so a signed-in player gets the logout colour. Service
// icons can be pressed only while signed in; an icon without a Button is passed over.
void GameManager::ShowGoogleSignedIn(bool signedIn, const char* caption) {
    UI.gLoginImage->SetColor(signedIn ? UI.gLogOutColor : UI.gLogInColor);
    UI.googlePlayText->text = caption;
    for (const engine::Ref<engine::GameObject>& icon : UI.googlePlayServiceIcons)
        if (auto* button = icon->GetComponent<ui::Button>()) button->interactable = signedIn;
}

void GameManager::ShowSocialLoggedIn(bool loggedIn, const char* caption) {
    UI.fbLoginImage->SetColor(loggedIn ? UI.fLogOutColor : UI.fLogInColor);
    UI.fbText->text = caption;
    // Clearing the picture goes through a static call and so works without a FacebookLogin
    // instance, whereas setting one needs the instance.
    if (!loggedIn) FacebookLogin::ShowPicture(*profilePic, nullptr);
    else if (FacebookLogin::Instance) FacebookLogin::Instance->SetFbImage(profilePic);
}

// The flag picks the service. Only the games side reloads achievements, since they belong to that
// sign-in.
void GameManager::SetGoogleLoginImage(bool google) {
    if (!google) {
        ShowSocialLoggedIn(true, "Logout");
        return;
    }
    ShowGoogleSignedIn(true, "Logout");
    if (auto* achievements = GetComponent<Achievements>()) achievements->LoadAllAchievements();
}

// The caption after a sign-out is "LogIn", unlike the "Login" of a fresh start.
void GameManager::SetGoogleLogout(bool google) {
    if (!google) {
        ShowSocialLoggedIn(false, "LogIn");
        return;
    }
    ShowGoogleSignedIn(false, "LogIn");
}

void GameManager::LoginToFB() {
    if (FacebookLogin::Instance) FacebookLogin::Instance->LoginToFacebook();
}

void GameManager::GoogleLogin() {
    if (GooglePlayManager::Instance) GooglePlayManager::Instance->GoogleLoginButtonClicked();
}

void GameManager::GoogleAchievements() {
    if (GooglePlayManager::Instance) GooglePlayManager::Instance->LoadAchivementsButtonClicked();
}

void GameManager::GoogleLeaderboard() {
    if (GooglePlayManager::Instance) GooglePlayManager::Instance->LeaderBoardButtonClicked();
}

// Twenty-four hours minus the time from lastRewardTime to timer: a reward at 10:00 with timer at
// 16:00 gives -6 + 24 = 18 hours. The result is not clamped, so it turns negative after a full
// day.
engine::DateTime::Span GameManager::RewardsTime() {
    const DailyRewards& rewards = DailyRewards::instance();
    return (rewards.lastRewardTime - rewards.timer) + std::chrono::hours{24};
}

void GameManager::OnApplicationPause(bool paused) {
    // Runs for pause and resume alike. Cancelling before scheduling keeps repeated pauses from
    // piling up reminders.
    sdk::LocalNotifications::CancelAll();
    if (paused) ScheduleReminder();
}

void GameManager::OnApplicationQuit() {
    // A pause may already have scheduled a reminder before the quit, so it is cancelled first and
    // one remains.
    sdk::LocalNotifications::CancelAll();
    ScheduleReminder();
}

void GameManager::ScheduleReminder() {
    sdk::LocalNotifications::Schedule({.delaySeconds = kReminderDelaySeconds,
                                       .title = engine::Application::productName(),
                                       .text = "Have You Forgotten Me !!",
                                       .largeIcon = "app_icon",
                                       .smallIcon = "icon_message",
                                       .color = engine::Color{0.0f, 0.6f, 1.0f, 1.0f}});
}

void GameManager::LoadHomeScene() { engine::Engine::current().LoadScene("LevelLoader"); }

void GameManager::RestoreVibration() {
    // With no stored choice, isVibrating keeps its current value and the switch is not redrawn.
    if (!Prefs::HasKey("Vibration")) return;
    // A text reads as either default, an integer as itself.
    if (Prefs::GetInt("Vibration", 0) != Prefs::GetInt("Vibration", 1)) {
        // A text gives back each default, 0 and 1, so the two reads differ; a stored 1 reads as 1
        // both times and passes.
        engine::Debug::LogError("settings key \"Vibration\" holds a text, not 0 or 1; vibration stays on");
        return;
    }
    // Any integer other than 0 counts as on.
    isVibrating = Prefs::GetInt("Vibration") != 0;
    ShowVibrationSwitch();
}

void GameManager::ShowVibrationSwitch() {
    // A button without a target graphic skips the tint; the sprite and caption still show the
    // state.
    if (ui::Graphic* look = vibrateButton->target())
        look->SetColor(isVibrating ? vibratebuttonStartColor : kVibrationOffColor);
    vibrateImage->sprite = isVibrating ? vibrateOn : vibrateOff;
    UI.vibrationText->text = isVibrating ? "Vibration ON" : "Vibration OFF";
}

}  // namespace zen
