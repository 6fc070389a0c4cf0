#pragma once
// The level scene's controller: one run of one level from the start screen to the win or the crash,
// the lose countdown and its continues, the progress shown in the scene, and the ball's set-up.
//
// The operations are spread over files by concern: GameManager.cpp (the run), GameManagerProgress.cpp
// (score, coins, skins owned), GameManagerBallSetUp.cpp (skin, ability, start colour),
// GameManagerAds.cpp (interstitial rule, rewarded videos) and GameManagerMenus.cpp (start-screen panels).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "meta/PlayerSkin.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Routine.h"
#include "platform/render/Bloom.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace zen {

class Player;
class CameraMovement;
class SkinsChanger;

class GameManager final : public engine::Behaviour {
public:
    /// Every user-interface reference of the level scene.
    struct UIElements {
        engine::Ref<ui::Slider> slider;
        engine::Ref<engine::GameObject> preGamePanel;
        engine::Ref<engine::GameObject> gamePanel;
        engine::Ref<engine::GameObject> tryToLosePanel;
        engine::Ref<engine::GameObject> winPanel;
        engine::Ref<engine::GameObject> settingsPanel;
        engine::Ref<engine::GameObject> dailyRewardsPanel;
        engine::Ref<engine::GameObject> playerShop;
        engine::Ref<engine::GameObject> noThanksText;
        engine::Ref<engine::GameObject> RedPanel;
        engine::Ref<engine::GameObject> QuitPanel;
        engine::Ref<ui::Image> BlackPanel;
        engine::Ref<engine::GameObject> rateUsPanel;
        engine::Ref<engine::GameObject> CommingSoonPanel;
        engine::Ref<engine::GameObject> rewardPanel;
        engine::Ref<ui::Text> currentLevel, nextLevel;
        engine::Ref<ui::Text> scoreText, coinText;
        engine::Ref<ui::Text> loseCountDownText;
        engine::Ref<ui::Text> coinsToPlayText;
        engine::Ref<ui::Text> shopCoinsText, playerShopPlayerCoinsText;  ///< optional
        engine::Ref<ui::Text> currentLevelLoseText, scoreLoseText, coinsLoseText;  ///< coinsLoseText optional
        engine::Ref<ui::Text> versionID, parseID;
        engine::Ref<ui::Text> rewardText;
        engine::Ref<ui::Text> fbText, googlePlayText, vibrationText;
        engine::Ref<ui::Image> gLoginImage, fbLoginImage;
        std::vector<engine::Ref<engine::GameObject>> googlePlayServiceIcons;
        engine::Color fLogOutColor{1.0f}, gLogOutColor{1.0f}, fLogInColor{1.0f}, gLogInColor{1.0f};

        void Fields(engine::FieldVisitor& v);
    };

    engine::RoutineHandle losetimer;
    static inline engine::Ref<GameManager> instance;
    UIElements UI;
    bool isInfinit = false;
    engine::Vector3 lastCheckPosition{0.0f};
    std::shared_ptr<render::Material> playerMat;
    engine::Ref<SkinsChanger> skinsChanger;
    engine::Ref<render::ParticleSystem> neonParticles;
    engine::Ref<render::Bloom> BloomEffect;
    bool gameIsRunning = false;
    std::int32_t coinsToPlay = 0;
    std::int32_t watchAdCoins = 0;
    std::vector<PlayerSkin> playerSkins;
    std::int32_t scoreMultiplier = 1;
    std::int32_t coinMultiplier = 1;
    std::shared_ptr<render::Material> greenColor, blueColor;
    engine::Ref<engine::GameObject> levelSpawner;
    engine::Vector3 ColorChangerPosition{0.0f};
    bool teleport = false;
    std::vector<std::shared_ptr<render::Texture>> trackMatTextures;
    std::shared_ptr<render::Material> trackMat;
    float levelLength = 0.0f;
    engine::Ref<engine::Transform> viewPoint;
    engine::Ref<Player> player;
    engine::Ref<CameraMovement> movingCamera;
    engine::Color startColorText{1.0f};
    std::shared_ptr<render::Material> startColor;
    engine::Ref<ui::Canvas> canvas;
    std::vector<engine::Prefab> powerUps;
    engine::Ref<engine::GameObject> powerUpParent;
    engine::Ref<ui::Image> profilePic;
    engine::Ref<ui::Image> vibrateImage;
    engine::Ref<ui::Button> vibrateButton;
    engine::Color vibratebuttonStartColor{1.0f};
    std::shared_ptr<render::Texture> vibrateOn, vibrateOff;
    bool isVibrating = true;
    std::int32_t levelID = 0;
    std::int32_t maxLevel = 100;
    std::int32_t score = 0;
    std::int32_t coins = 0;
    std::vector<std::int32_t> playerSkinBoughtIDs;
    std::int32_t levelCount = 0;
    bool canQuit = false;
    engine::Ref<engine::GameObject> bannerImage;

    void Fields(engine::FieldVisitor& v) override;
    void Operations(engine::OperationVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    /// Re-arms the reminder notification at each pause, drops it at each resume.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // The run.
    void SetUIPanels(bool pregame, bool game, bool tryToLose, bool win, bool dailyRewards, bool playerShop);
    void StartGame();
    void PlayerTryToLose();
    engine::Routine LoseTime(float time);
    void NoThanksClick();
    void SecondChance();
    void ContinueWithAd();
    engine::Routine ContinueGame();
    void InvincibleSpawn();
    void StartMoving();
    engine::Routine Invincible();
    void PlayerWin();
    engine::Routine ShowWinPopup();
    engine::Routine LoadScene(float wait, std::int32_t sceneID);
    engine::Routine DeadPanel();
    void EnableDeadPanel();
    void ReloadScene();
    void LevelSpawner(std::int32_t LevelID);
    void ShakeCamera();

    // Progress.
    void AddScore(std::int32_t x);
    void AddCoin(std::int32_t x);
    void ReduceCoins(std::int32_t x);
    [[nodiscard]] std::int32_t GetPlayerCoin() const { return coins; }
    void SaveCoin();
    void SaveScore();
    void SaveSkinID(std::int32_t x);
    void ResetData();
    void UpdateScoreText();
    void UpdateCoinText();
    engine::Routine ScaleText(engine::Ref<engine::GameObject> go);
    void ShowRewardPopup(std::int32_t addCoinsText);
    engine::Routine ShowRewardPopupAnimation(std::int32_t addCoinsText);

    // Ball set-up.
    void SetBallDataAtStart();
    void SetPlayerSkin(std::int32_t matId);
    void SetPlayerAbility(std::int32_t id);
    void ResetAbility();
    void SetTextureForTrack();
    [[nodiscard]] std::int32_t RandomTexture();

    // Ads and rewards.
    engine::Routine ShowAdAtWin_Lose();
    void LoadIntertitialsAd();
    void ShowIntertitialsAd();
    void ShowCoinReward();
    void ShowContinueReward();
    void CheckRewardedAd();
    void AddWatchADCoins();

    // Start-screen panels.
    void UIAtStart();
    void OpenSettings();
    void CloseSettings();
    void OpenDailyRewards();
    void CloseDailyRewards();
    void OpenPlayerShop();
    void ClosePlayerSHop();
    void QuitPanel();
    void CloseQuitPanel();
    void QuitGame();
    void CloseRateUs();
    void RateUsClicked();
    void CloseCommingSoon();
    /// Reports that the player looks at `newScreenName`; nothing else.
    static void changeScreen(const std::string& newScreenName);
    void ToggleVibration();
    void TurnOnOFFBloom();
    void SetLoginButtons();
    /// Draws the game-services (true) or social (false) button as signed in.
    void SetGoogleLoginImage(bool google);
    /// Draws the game-services (true) or social (false) button as signed out.
    void SetGoogleLogout(bool google);
    void LoginToFB();
    void GoogleLogin();
    void GoogleAchievements();
    void GoogleLeaderboard();
    /// The time left until the next daily reward.
    [[nodiscard]] static engine::DateTime::Span RewardsTime();
    void LoadHomeScene();
    void RestoreVibration();

private:
    /// False, after one error line naming them, when required references are left empty.
    [[nodiscard]] bool HasRequiredContent();
    /// Finds "Finish" and "Start Text" (and checks "Viewpoint"), writing the level's length and stage text.
    [[nodiscard]] bool FindCourseMarkers();
    void SetCanvasLayout();
    /// The progress record's values for this scene (owned skins, score, coins) and their texts.
    void LoadProgressAtStart();
    [[nodiscard]] ui::Text* NoThanksLabel() const;
    void ShowVibrationSwitch();
    /// The click that ends most menu controls, when sound effects are on.
    static void ClickSound();
    void ShowGoogleSignedIn(bool signedIn, const char* caption);
    /// The social login control: logged in, the logout look and the profile picture; else the
    /// login look and no picture.
    void ShowSocialLoggedIn(bool loggedIn, const char* caption);
    static void ScheduleReminder();

    bool levelReady_ = false;  // scene set-up found all it needs; otherwise the run never starts
};

}  // namespace zen
