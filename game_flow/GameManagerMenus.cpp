// The start screen and what the level scene shows around it: quit panel, rate prompt, login
// buttons and the vibration switch.
#include <string>

#include "game_flow/Configure.h"
#include "game_flow/GameManager.h"
#include "meta/Achievements.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "services/GameAnalytics.h"
#include "services/GoogleMediationController.h"

namespace zen {

using engine::Prefs;

namespace {

constexpr engine::Color kVibrationOffColor{0.5f, 0.5f, 0.5f, 1.0f};
constexpr std::int32_t kLevelAfterTheLast = 101;

}  // namespace

void GameManager::UIAtStart() {
    auto* achievements = GetComponent<Achievements>();
    if (achievements) achievements->LoadAllAchievements();
    SetUIPanels(true, true, false, false, false, false);
    Configure& configure = *Configure::instance;
    const bool rateUsDue = Prefs::HasKey("LastLevel") && Prefs::GetInt("LastLevel") >= 5 && !configure.adShown &&
                           Prefs::GetInt("CanShowRateUs", 0) == 0 && levelID >= Prefs::GetInt("NotAgain");
    if (rateUsDue) {
        UI.rateUsPanel->SetActive(true);
        Prefs::SetInt("CanShowRateUs", 1);
        Prefs::SetInt("NotAgain", levelID + 5);
    }
    configure.adShown = false;
    if (levelID == kLevelAfterTheLast) {
        engine::Debug::Log("Final Level Completed");
        UI.CommingSoonPanel->SetActive(true);
    }
    UI.BlackPanel->gameObject().SetActive(false);
    if (achievements) achievements->UnlockAchievementsAfterWin();
    if (GoogleMediationController::Instance) GoogleMediationController::Instance->DestroyBanner();
}

void GameManager::QuitPanel() {
    if (!canQuit) return;
    UI.QuitPanel->SetActive(true);
    GameAnalytics::TrackData("QuitPanel");
}

void GameManager::SetLoginButtons() {
    const bool signedIn = Prefs::GetInt("GoogleLogin") == 1;
    UI.gLoginImage->SetColor(signedIn ? UI.gLogOutColor : UI.gLogInColor);
    UI.googlePlayText->text = signedIn ? "Logout" : "Login";
    for (const engine::Ref<engine::GameObject>& icon : UI.googlePlayServiceIcons)
        if (auto* button = icon->GetComponent<ui::Button>()) button->interactable = signedIn;

    // Nobody can be logged in to the social login yet, so its button always offers the login.
    UI.fbLoginImage->SetColor(UI.fLogInColor);
    UI.fbText->text = "Login";
    profilePic->sprite = nullptr;
}

void GameManager::RestoreVibration() {
    if (!Prefs::HasKey("Vibration")) return;
    isVibrating = Prefs::GetInt("Vibration") != 0;
    ShowVibrationSwitch();
}

void GameManager::ShowVibrationSwitch() {
    if (ui::Graphic* look = vibrateButton->target())
        look->SetColor(isVibrating ? vibratebuttonStartColor : kVibrationOffColor);
    vibrateImage->sprite = isVibrating ? vibrateOn : vibrateOff;
    UI.vibrationText->text = isVibrating ? "Vibration ON" : "Vibration OFF";
}

}  // namespace zen
