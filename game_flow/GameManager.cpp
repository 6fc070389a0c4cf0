/*
 * Runs one level, from scene set-up to the reload that follows a win or a loss. Awake checks the
 * content, spawns the level and sets levelReady_; until then Start, Update and the guarded
 * operations do nothing. A crash leads through PlayerTryToLose to a countdown that ends in a
 * reload unless a continue stops it, while a win stores the next level number first. The level
 * number passes from one scene to the next through the "LastLevel" setting, not through this
 * object.
 */
#include "game_flow/GameManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ball_course/CameraMovement.h"
#include "ball_course/Player.h"
#include "game_flow/Configure.h"
#include "meta/NativeMessage.h"
#include "meta/SkinsChanger.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Lifetime.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tween.h"
#include "platform/render/AdvancedText.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"
#include "platform/sdk/Device.h"
#include "platform/ui/CanvasScaler.h"
#include "services/FacebookLogin.h"
#include "services/GameAnalytics.h"
#include "services/GoogleMediationController.h"

namespace zen {

using engine::Debug;
using engine::Prefs;
using engine::Tween;
using engine::WaitForSeconds;

namespace {

// Keep this a whole number of at least 7: LoseTime steps down by 1 and compares with exactly 7 to
// reveal the "no thanks" control.
constexpr float kLoseCountdown = 10.0f;
constexpr float kGhostSeconds = 3.0f;
constexpr float kContinueCameraSpeed = 6.0f;
constexpr float kContinueBallSpeed = 8.0f;
// Index into powerUps. HasRequiredContent insists on at least five entries, which lets Invincible
// index the list without a bounds check.
constexpr std::size_t kBarrierSlot = 4;
const engine::Quaternion kNoRotation = glm::identity<engine::Quaternion>();

void DestroyBanner() {
    if (GoogleMediationController::Instance) GoogleMediationController::Instance->DestroyBanner();
}

// The level to play. A missing "LastLevel" is created with 1; a value that names no level (below 1,
// or a text) is reported and handled the same way, so the scene never asks for a template 0.
std::int32_t StoredLevel() {
    constexpr std::int32_t kFirstLevel = 1;
    if (Prefs::HasKey("LastLevel")) {
        const std::int32_t stored = Prefs::GetInt("LastLevel", 0);
        if (stored >= kFirstLevel) return stored;
        // A text yields whichever default is passed, so it reads as 0 and then as 1. A stored -3
        // reads as -3 both times and is reported as a number.
        const bool text = stored != Prefs::GetInt("LastLevel", 1);
        Debug::LogError("settings key \"LastLevel\" holds " + (text ? std::string("a text") : std::to_string(stored)) +
                        ", not a level from 1 up; level 1 is played");
    }
    // Overwriting a bad value also keeps the same error from being logged at the next start.
    Prefs::SetInt("LastLevel", kFirstLevel);
    return kFirstLevel;
}

/// Collects the reference fields left empty, by their content names ("UI.slider").
class EmptyReferences final : public engine::FieldWalker {
public:
    // Paths in optional must be written in full, record names included, because they are compared
    // with the joined path.
    explicit EmptyReferences(std::vector<std::string> optional) : optional_(std::move(optional)) {}
    std::vector<std::string> names;

protected:
    // Joins the open records and the field name with dots: "slider" inside the record "UI" becomes
    // "UI.slider". A path that comes up empty more than once is listed once.
    void RefField(std::string_view name, engine::RefSlot& slot) override {
        std::string path;
        for (const std::string& record : records_) path += record + ".";
        path += name;
        if (slot.target(slot.ref) || std::find(optional_.begin(), optional_.end(), path) != optional_.end()) return;
        if (std::find(names.begin(), names.end(), path) == names.end()) names.push_back(path);
    }
    // Records nest, so the names form a stack: each begin pushes one and its end pops it.
    void BeginRecord(std::string_view name) override { records_.emplace_back(name); }
    void EndRecord() override { records_.pop_back(); }

private:
    std::vector<std::string> optional_;
    std::vector<std::string> records_;
};

}  // namespace

// The enclosing Fields visits these as the record "UI", which is where the "UI." prefix in the
// list of optional references comes from.
void GameManager::UIElements::Fields(engine::FieldVisitor& v) {
    v.Field("slider", slider);
    v.Field("preGamePanel", preGamePanel);
    v.Field("gamePanel", gamePanel);
    v.Field("tryToLosePanel", tryToLosePanel);
    v.Field("winPanel", winPanel);
    v.Field("settingsPanel", settingsPanel);
    v.Field("dailyRewardsPanel", dailyRewardsPanel);
    v.Field("playerShop", playerShop);
    v.Field("noThanksText", noThanksText);
    v.Field("RedPanel", RedPanel);
    v.Field("QuitPanel", QuitPanel);
    v.Field("BlackPanel", BlackPanel);
    v.Field("rateUsPanel", rateUsPanel);
    v.Field("CommingSoonPanel", CommingSoonPanel);
    v.Field("rewardPanel", rewardPanel);
    v.Field("currentLevel", currentLevel);
    v.Field("nextLevel", nextLevel);
    v.Field("scoreText", scoreText);
    v.Field("coinText", coinText);
    v.Field("loseCountDownText", loseCountDownText);
    v.Field("coinsToPlayText", coinsToPlayText);
    v.Field("shopCoinsText", shopCoinsText);
    v.Field("playerShopPlayerCoinsText", playerShopPlayerCoinsText);
    v.Field("currentLevelLoseText", currentLevelLoseText);
    v.Field("scoreLoseText", scoreLoseText);
    v.Field("coinsLoseText", coinsLoseText);
    v.Field("versionID", versionID);
    v.Field("parseID", parseID);
    v.Field("rewardText", rewardText);
    v.Field("fbText", fbText);
    v.Field("googlePlayText", googlePlayText);
    v.Field("vibrationText", vibrationText);
    v.Field("gLoginImage", gLoginImage);
    v.Field("fbLoginImage", fbLoginImage);
    v.Field("googlePlayServiceIcons", googlePlayServiceIcons);
    v.Field("fLogOutColor", fLogOutColor);
    v.Field("gLogOutColor", gLogOutColor);
    v.Field("fLogInColor", fLogInColor);
    v.Field("gLogInColor", gLogInColor);
}

// Besides naming the content fields, this list drives HasRequiredContent. A reference added here
// becomes mandatory for starting the level unless its path is also put in the optional list there.
void GameManager::Fields(engine::FieldVisitor& v) {
    v.Field("UI", UI);
    v.Field("isInfinit", isInfinit);
    v.Field("lastCheckPosition", lastCheckPosition);
    v.Field("playerMat", playerMat);
    v.Field("skinsChanger", skinsChanger);
    v.Field("neonParticles", neonParticles);
    v.Field("BloomEffect", BloomEffect);
    v.Field("gameIsRunning", gameIsRunning);
    v.Field("coinsToPlay", coinsToPlay);
    v.Field("watchAdCoins", watchAdCoins);
    v.Field("playerSkins", playerSkins);
    v.Field("scoreMultiplier", scoreMultiplier);
    v.Field("coinMultiplier", coinMultiplier);
    v.Field("greenColor", greenColor);
    v.Field("blueColor", blueColor);
    v.Field("levelSpawner", levelSpawner);
    v.Field("ColorChangerPosition", ColorChangerPosition);
    v.Field("teleport", teleport);
    v.Field("trackMatTextures", trackMatTextures);
    v.Field("trackMat", trackMat);
    v.Field("levelLength", levelLength);
    v.Field("viewPoint", viewPoint);
    v.Field("player", player);
    v.Field("movingCamera", movingCamera);
    v.Field("startColorText", startColorText);
    v.Field("startColor", startColor);
    v.Field("canvas", canvas);
    v.Field("powerUps", powerUps);
    v.Field("powerUpParent", powerUpParent);
    v.Field("profilePic", profilePic);
    v.Field("vibrateImage", vibrateImage);
    v.Field("vibrateButton", vibrateButton);
    v.Field("vibratebuttonStartColor", vibratebuttonStartColor);
    v.Field("vibrateOn", vibrateOn);
    v.Field("vibrateOff", vibrateOff);
    v.Field("isVibrating", isVibrating);
    v.Field("levelID", levelID);
    v.Field("maxLevel", maxLevel);
    v.Field("score", score);
    v.Field("coins", coins);
    v.Field("playerSkinBoughtIDs", playerSkinBoughtIDs);
    v.Field("levelCount", levelCount);
    v.Field("canQuit", canQuit);
    v.Field("bannerImage", bannerImage);
}

// Until scene set-up has found all it needs the controls do nothing; what is missing was logged then.
void GameManager::Operations(engine::OperationVisitor& v) {
    // The returned wrapper tests levelReady_ when the control is used, not when it is registered,
    // so registering before Awake has finished does no harm.
    const auto whenReady = [this](void (GameManager::*operation)()) {
        return [this, operation] {
            if (levelReady_) (this->*operation)();
        };
    };
    v.Operation("StartGame", whenReady(&GameManager::StartGame));
    v.Operation("NoThanksClick", whenReady(&GameManager::NoThanksClick));
    v.Operation("SecondChance", whenReady(&GameManager::SecondChance));
    v.Operation("ContinueWithAd", whenReady(&GameManager::ContinueWithAd));
    v.Operation("ShowCoinReward", whenReady(&GameManager::ShowCoinReward));
    v.Operation("ShowRewardPopup", [this](std::int32_t addCoinsText) {
        if (levelReady_) ShowRewardPopup(addCoinsText);
    });
    v.Operation("ReloadScene", whenReady(&GameManager::ReloadScene));
    v.Operation("OpenSettings", whenReady(&GameManager::OpenSettings));
    v.Operation("CloseSettings", whenReady(&GameManager::CloseSettings));
    v.Operation("OpenDailyRewards", whenReady(&GameManager::OpenDailyRewards));
    v.Operation("CloseDailyRewards", whenReady(&GameManager::CloseDailyRewards));
    v.Operation("OpenPlayerShop", whenReady(&GameManager::OpenPlayerShop));
    v.Operation("ClosePlayerSHop", whenReady(&GameManager::ClosePlayerSHop));
    v.Operation("CloseQuitPanel", whenReady(&GameManager::CloseQuitPanel));
    // Registered without the guard, so the player can still quit when the level could not be set
    // up.
    v.Operation("QuitGame", [this] { QuitGame(); });
    v.Operation("CloseRateUs", whenReady(&GameManager::CloseRateUs));
    v.Operation("RateUsClicked", [this] { RateUsClicked(); });
    v.Operation("CloseCommingSoon", whenReady(&GameManager::CloseCommingSoon));
    v.Operation("changeScreen", [](const std::string& newScreenName) { changeScreen(newScreenName); });
    v.Operation("ToggleVibration", whenReady(&GameManager::ToggleVibration));
    v.Operation("TurnOnOFFBloom", whenReady(&GameManager::TurnOnOFFBloom));
    v.Operation("LoginToFB", [this] { LoginToFB(); });
    v.Operation("GoogleLogin", [this] { GoogleLogin(); });
    v.Operation("GoogleAchievements", [this] { GoogleAchievements(); });
    v.Operation("GoogleLeaderboard", [this] { GoogleLeaderboard(); });
    v.Operation("LoadHomeScene", [this] { LoadHomeScene(); });
}

// Gathers everything that is missing before logging, so one line names all the gaps. Awake stops
// on false, and the code that follows relies on this check when it uses the required references
// without null tests.
bool GameManager::HasRequiredContent() {
    // These may be empty at this point: viewPoint is looked up by name later in Awake, and
    // coinsLoseText, for one, is tested before use.
    EmptyReferences empty({"UI.shopCoinsText", "UI.playerShopPlayerCoinsText", "UI.coinsLoseText", "viewPoint"});
    Fields(empty);
    std::vector<std::string> missing = std::move(empty.names);
    if (!Configure::instance) missing.emplace_back("a Configure object woken before it");
    if (powerUps.size() <= kBarrierSlot) missing.emplace_back("powerUps slot 4 (the barrier)");
    if (missing.empty()) return true;
    std::string line = "GameManager on '" + gameObject().path() + "' lacks ";
    for (std::size_t i = 0; i < missing.size(); ++i) line += (i ? ", " : "") + missing[i];
    Debug::LogError(line + "; the level cannot start");
    return false;
}

// Called after LevelSpawner, so that objects brought in by the level template can be found as
// well. A missing marker stops set-up, but a "Start Text" object without a usable label is merely
// logged, since the level can be played without its number.
bool GameManager::FindCourseMarkers() {
    engine::GameObject* finish = engine::GameObject::Find("Finish");
    engine::GameObject* startText = isInfinit ? nullptr : engine::GameObject::Find("Start Text");
    std::vector<std::string> missing;
    if (!viewPoint) missing.emplace_back("\"Viewpoint\"");
    if (!finish) missing.emplace_back("\"Finish\"");
    // An infinite course has no stage label, so none is looked for or demanded.
    if (!isInfinit && !startText) missing.emplace_back("\"Start Text\"");
    if (!missing.empty()) {
        std::string line = "level " + std::to_string(levelID) + ": the scene has no object named ";
        for (std::size_t i = 0; i < missing.size(); ++i) line += (i ? ", " : "") + missing[i];
        Debug::LogError(line + "; the level cannot start");
        return false;
    }
    if (startText) {
        const std::string stage = "stage " + std::to_string(levelID);
        if (auto* advanced = startText->GetComponent<render::AdvancedText>()) {
            advanced->text = stage;
        } else if (auto* plain = startText->GetComponent<render::TextMesh>()) {
            plain->text = stage;
        } else {
            Debug::LogError("'" + startText->path() + "' carries no 3D text label for the level number");
        }
    }
    // The length is the finish's world z, so progress is measured from z 0 and not from where the
    // ball starts.
    levelLength = finish->transform().position().z;
    return true;
}

void GameManager::SetCanvasLayout() {
    const float ratio = float(engine::Screen::width()) / float(engine::Screen::height());
    auto* scaler = canvas->GetComponent<ui::CanvasScaler>();
    if (!scaler) return;
    // A window wider than high (a desktop's) keeps the upright phone's whole layout, with room at the
    // sides; the phone's own references would leave it too short for its panels.
    if (ratio >= 1.0f) {
        scaler->SetReferenceResolution({800.0f, 1422.0f});
        return;
    }
    // Ratio is width over height: a 1080 x 1920 phone gives 0.5625 and gets 800 x 800, a 1536 x
    // 2048 tablet gives 0.75 and gets 970 x 800.
    scaler->SetReferenceResolution(ratio >= 0.6f ? engine::Vector2{970.0f, 800.0f} : engine::Vector2{800.0f, 800.0f});
}

// The order matters: content is checked before it is used, the level number is read before the
// spawn, and markers are sought after it. Each early return leaves levelReady_ false, which keeps
// the rest of the object idle.
void GameManager::Awake() {
    if (Prefs::HasKey("ContinueLevelCount")) levelCount = Prefs::GetInt("ContinueLevelCount");
    // Set before the content check, so other components can find this object even when the level
    // cannot start.
    instance = this;
    if (!HasRequiredContent()) return;
    SetCanvasLayout();
    engine::Input::multiTouchEnabled = false;
    levelID = StoredLevel();
    // If no such object exists, a viewPoint given in the content stays; FindCourseMarkers reports
    // the case where neither is present.
    if (engine::GameObject* found = engine::GameObject::Find("Viewpoint")) viewPoint = &found->transform();

    // A missing template has been reported by the resource store already.
    const std::size_t levelsBefore = levelSpawner->transform().childCount();
    // Levels past the last template reuse it while the labels keep the real number: with maxLevel
    // 30, level 42 spawns "Level 30" and still shows 42.
    LevelSpawner(std::min(levelID, maxLevel));
    // LevelSpawner returns nothing, so an unchanged child count is the sign that the template
    // failed to load.
    if (levelSpawner->transform().childCount() == levelsBefore) return;
    if (!FindCourseMarkers()) return;

    gameIsRunning = false;
    UI.currentLevel->text = std::to_string(levelID);
    UI.nextLevel->text = std::to_string(engine::SaturatingAdd(levelID, 1));
    if (FacebookLogin::Instance) FacebookLogin::Instance->SetFbImage(profilePic);
    RestoreVibration();
    LoadIntertitialsAd();
    Configure::instance->completedAd = false;
    // Must stay last: it opens Start, Update and the guarded controls, which all assume the steps
    // above have succeeded.
    levelReady_ = true;
}

void GameManager::Start() {
    if (!levelReady_) return;
    scoreMultiplier = 1;
    coinMultiplier = 1;
    player->life = 1;
    LoadProgressAtStart();
    UI.versionID->text = "VersionID : " + engine::Application::version();
    UI.coinsToPlayText->text = std::to_string(coinsToPlay);
    SetLoginButtons();
    StartRoutine(ShowAdAtWin_Lose());
    SetBallDataAtStart();
    if (levelID <= 4) Prefs::SetInt("NotAgain", 5);
}

void GameManager::Update() {
    if (!levelReady_) return;
    // The factor 1.15 fills the bar before the finish. With levelLength 230, a view point at z 100
    // gives 0.5 and one at z 200 gives 1, about 87% of the way.
    if (viewPoint) UI.slider->SetValue(viewPoint->position().z * 1.15f / levelLength);
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) QuitPanel();
}

// Sets all six panels at once, so a caller states the whole screen and no panel lingers from the
// one before. canQuit becomes true only when the pre-game and game panels are shown together;
// StartGame passes false and true, which clears it.
void GameManager::SetUIPanels(bool pregame, bool game, bool tryToLose, bool win, bool dailyRewards, bool playerShop) {
    UI.preGamePanel->SetActive(pregame);
    UI.gamePanel->SetActive(game);
    UI.tryToLosePanel->SetActive(tryToLose);
    UI.winPanel->SetActive(win);
    UI.dailyRewardsPanel->SetActive(dailyRewards);
    UI.playerShop->SetActive(playerShop);
    canQuit = pregame && game;
}

void GameManager::StartGame() {
    // A repeated call during a run does not report the level start again, though it still resets
    // the panels and asks for the banner.
    if (!gameIsRunning) {
        gameIsRunning = true;
        engine::Time::SetTimeScale(1.0f);
        GameAnalytics::LevelStart(std::to_string(levelID));
        if (levelID == 10) GameAnalytics::Completed_10_Level();
    }
    SetUIPanels(false, true, false, false, false, false);
    bannerImage->SetActive(true);
    if (GoogleMediationController::Instance) GoogleMediationController::Instance->RequestBanner();
}

// Halts camera and ball, fills in the lose panel and saves before the countdown starts. The panel
// itself stays hidden until LoseTime opens it a second later, after the shake and the red flash.
void GameManager::PlayerTryToLose() {
    bannerImage->SetActive(false);
    movingCamera->speed = 0.0f;
    player->speed = 0.0f;
    ShakeCamera();
    UI.currentLevelLoseText->text = "Stage " + std::to_string(levelID);
    if (UI.coinsLoseText) UI.coinsLoseText->text = std::to_string(coins);
    UI.scoreLoseText->text = "Score: " + std::to_string(score);
    Configure::instance->SaveData();
    // The handle is kept so that SecondChance can stop this countdown alone when the coins do not
    // suffice.
    losetimer = StartRoutine(LoseTime(kLoseCountdown));
    GameAnalytics::LevelEndFail(std::to_string(levelID));
}

void GameManager::ShakeCamera() {
    if (isVibrating) sdk::Device::Vibrate();
    if (render::Camera* camera = render::Camera::main())
        Tween::ShakePosition(camera->transform(), 0.5f, 1.0f, 15, 90.0f, false, true);
    UI.RedPanel->SetActive(true);
    // Hidden again for every crash, because an earlier countdown or refused continue may have left
    // it visible.
    UI.noThanksText->SetActive(false);
}

// Returns null when there is no text beneath the object, so callers test the result before
// starting a tween.
ui::Text* GameManager::NoThanksLabel() const { return UI.noThanksText->GetComponentInChildren<ui::Text>(true); }

// Waits one second, then counts down and reloads the level. With time 10 the label shows 9 first
// and 0 last, one second each, so the reload begins about 11 seconds after the crash. A continue
// has to stop this routine, or the level would reload in the middle of the resumed run.
engine::Routine GameManager::LoseTime(float time) {
    co_await WaitForSeconds{1.0f};
    UI.RedPanel->SetActive(false);
    SetUIPanels(false, true, true, false, false, false);
    // A coin continue refused for want of coins hides the digits; a later crash needs them back.
    UI.loseCountDownText->gameObject().SetActive(true);
    float t = time;
    while (t > 0.0f) {
        // Reached three seconds after the panel opens, once 9, 8 and 7 have been shown. The label
        // then changes to 6 in the same step.
        if (t == 7.0f) {
            UI.noThanksText->SetActive(true);
            if (ui::Text* label = NoThanksLabel()) Tween::Color(*label, engine::Color{1.0f, 1.0f, 1.0f, 0.5f}, 1.0f);
        }
        t -= 1.0f;
        UI.loseCountDownText->text = std::to_string(static_cast<int>(t));
        co_await WaitForSeconds{1.0f};
    }
    DestroyBanner();
    Configure::instance->IncreaseAdCounter(Configure::AdType::Lose);
    StartRoutine(LoadScene(0.1f, levelID));
    // The streak is cleared in the field and in the store, because the next scene's Awake reads it
    // back from the store.
    levelCount = 0;
    Prefs::SetInt("ContinueLevelCount", 0);
}

// Has the same effects as a countdown that runs out: the loss is counted, the streak cleared and
// the banner removed. It allows 0.5 seconds before the reload in place of 0.1.
void GameManager::NoThanksClick() {
    Configure::instance->adLoseCounter += 1;
    levelCount = 0;
    Prefs::SetInt("ContinueLevelCount", 0);
    DestroyBanner();
    StartRoutine(LoadScene(0.5f, levelID));
}

void GameManager::SecondChance() {
    // Holding exactly the price is enough: 100 coins pay for a continue costing 100, 99 do not.
    if (coins < coinsToPlay) {
        // With the countdown stopped, the level no longer reloads by itself. The "no thanks"
        // control is therefore shown at once, as the countdown can no longer reach the step that
        // reveals it.
        StopRoutine(losetimer);
        if (ui::Text* label = NoThanksLabel()) Tween::Alpha(*label, 0.5f, 0.1f);
        UI.loseCountDownText->gameObject().SetActive(false);
        UI.noThanksText->SetActive(true);
        return;
    }
    SetUIPanels(false, true, false, false, false, false);
    // Ends the countdown with every other routine on this object. It comes before Reset, so a
    // routine started here from then on is not cut off.
    StopAllRoutines();
    player->Reset();
    engine::Time::SetTimeScale(1.0f);
    ReduceCoins(coinsToPlay);
    GameAnalytics::SpendVirtualCurrency("ContinueWithCoins", 1, "diamonds", coinsToPlay);
}

// Checks the network first, so offline the player gets a message and no continue routine is
// started.
void GameManager::ContinueWithAd() {
    if (sdk::Device::IsNetworkReachable()) {
        StartRoutine(ContinueGame());
        return;
    }
    engine::Time::SetTimeScale(0.0f);
    NativeMessage("Network", "No Internet Access");
}

engine::Routine GameManager::ContinueGame() {
    ShowContinueReward();
    co_await engine::NextFrame{};
}

void GameManager::InvincibleSpawn() {
    StartMoving();
    StartRoutine(Invincible());
}

// Undoes the halt made by PlayerTryToLose. Camera and ball resume at the fixed speeds 6 and 8, not
// at the speeds they had before the crash.
void GameManager::StartMoving() {
    UI.BlackPanel->gameObject().SetActive(false);
    if (player->TrailObject) player->TrailObject->SetActive(true);
    gameIsRunning = true;
    movingCamera->speed = kContinueCameraSpeed;
    player->speed = kContinueBallSpeed;
    bannerImage->SetActive(true);
}

// Keeps the ball in ghost mode for three seconds with a barrier effect attached to powerUpParent,
// then removes both.
engine::Routine GameManager::Invincible() {
    player->ghostMode = true;
    engine::Transform& holder = powerUpParent->transform();
    if (powerUps[kBarrierSlot]) engine::Instantiate(powerUps[kBarrierSlot], holder.position(), kNoRotation, &holder);
    co_await WaitForSeconds{kGhostSeconds};
    // The references are tested again because their objects may be gone after the wait.
    if (powerUpParent) {
        // The barrier is found by name, so the prefab in slot 4 has to be called "BarrierFX";
        // under another name its copy would remain after ghost mode ends.
        if (engine::Transform* barrier = powerUpParent->transform().Find("BarrierFX(Clone)"))
            engine::Destroy(barrier->gameObject());
    }
    if (player) player->ghostMode = false;
}

void GameManager::PlayerWin() {
    // Runs before SaveData, so anything it changes in the record is included in the file written
    // next.
    SaveScore();
    Configure::instance->SaveData();
    // The count lives on Configure, which outlives the scene, so wins add up across reloads.
    Configure::instance->IncreaseAdCounter(Configure::AdType::Win);
    StartRoutine(ShowWinPopup());
    bannerImage->SetActive(false);
    DestroyBanner();
    GameAnalytics::LevelEnd(std::to_string(levelID), score);
}

engine::Routine GameManager::ShowWinPopup() {
    SetUIPanels(false, false, false, true, false, false);
    // Stored before the wait, so a reload during the popup already gets the new level. The step
    // counts from the stored value: 7 becomes 8, even when the template shown was capped at
    // maxLevel.
    Prefs::SetInt("LastLevel", engine::SaturatingAdd(Prefs::GetInt("LastLevel"), 1));
    Prefs::SetInt("AchievementScore", score);
    if (FacebookLogin::Instance) FacebookLogin::Instance->SaveDataAfterWinToServer();
    co_await WaitForSeconds{1.0f};
    // Both branches reload the same scene, and "LastLevel" has advanced in either case. What
    // differs is the streak, which grows only on a finite course.
    if (isInfinit) {
        StartRoutine(LoadScene(0.5f, levelID));
    } else {
        StartRoutine(LoadScene(0.5f, engine::SaturatingAdd(levelID, 1)));
        levelCount = engine::SaturatingAdd(levelCount, 1);
        Prefs::SetInt("ContinueLevelCount", levelCount);
    }
}

// The new scene plays whatever "LastLevel" holds by then; sceneID only tells the caller's intent.
engine::Routine GameManager::LoadScene(float wait, std::int32_t /*sceneID*/) {
    // The fade runs as a routine of its own, so the load waits only for the given time and not for
    // DeadPanel's two seconds.
    EnableDeadPanel();
    co_await WaitForSeconds{wait};
    engine::Engine::current().LoadScene("Game");
}

void GameManager::EnableDeadPanel() { StartRoutine(DeadPanel()); }

engine::Routine GameManager::DeadPanel() {
    ui::Image& cover = *UI.BlackPanel;
    engine::Color clear = cover.color();
    clear.w = 0.0f;
    // Made transparent before it is activated; otherwise alpha left from an earlier fade would
    // flash up as a dark frame.
    cover.SetColor(clear);
    cover.gameObject().SetActive(true);
    Tween::Alpha(cover, 1.0f, 1.0f);
    co_await WaitForSeconds{2.0f};
}

// Neither "LastLevel" nor the streak is touched, so the same level is played again with the streak
// intact.
void GameManager::ReloadScene() { StartRoutine(LoadScene(0.5f, levelID)); }

// Level 3 loads "LevelPrefabs/Level 3" and places it at the origin under levelSpawner. A failed
// load adds no child, which Awake relies on to notice it.
void GameManager::LevelSpawner(std::int32_t LevelID) {
    const engine::Prefab level = engine::Resources::Load("LevelPrefabs/Level " + std::to_string(LevelID));
    if (!level) return;
    engine::Instantiate(level, engine::Vector3{0.0f}, kNoRotation, &levelSpawner->transform());
}

}  // namespace zen
