/*
 * Writes a small game as JSON and asset files and gives the tests short ways into the running
 * scene. The constructor writes a complete default set, which a test may overwrite in part before
 * LoadGame loads it. Most accessors look up their object on every call, and game and configure
 * read the current instance, so after a reload they reach the new scene; a reference taken before
 * a reload should not be kept. Device, popup and remote data state is shared by the whole process
 * and is therefore reset before and after each test.
 */
#include "tests/game_flow/LevelFixture.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/sdk/Device.h"
#include "platform/sdk/NativePopup.h"
#include "platform/ui/Text.h"
#include "tests/support/GameServicesSettings.h"
#include "tests/support/LevelSceneContent.h"
#include "tests/support/RemoteDataReset.h"

namespace zen::test {
namespace {

// Entry i here and in kSkinPrices describes skin i. The loops below run to 6, so both tables, the
// loops and the shop slots have to change together.
constexpr const char* kMeshes[] = {"Sphere", "Cube", "Cylinder", "Plane", "Quad", "Coin"};
constexpr int kSkinPrices[] = {0, 100, 200, 300, 400, 500};

// With scene.player false the "player" key is left out entirely, so the manager's reference stays
// unset; that is the scene in which the ball is reported as lacking.
std::string GameManagerJson(const LevelScene& scene) {
    std::string skins;
    // A comma goes in front of every entry except the first, because JSON allows none after the
    // last.
    for (int i = 0; i < 6; ++i)
        skins += std::string(i ? "," : "") + R"({"coins": )" + std::to_string(kSkinPrices[i]) +
                 R"(, "matSprite": "sprites/Skin", "playerSkinMesh": "meshes/)" + kMeshes[i] + R"("})";
    return R"({"name": "GameManager", "components": [{"type": "GameManager", )" + GameManagerLinksJson() +
           R"(, "isInfinit": )" + (scene.infinite ? "true" : "false") + R"(, "coinsToPlay": )" +
           std::to_string(scene.coinsToPlay) + R"(, "watchAdCoins": )" + std::to_string(scene.watchAdCoins) +
           R"(, "playerSkins": [)" + skins + R"(],
        "trackMatTextures": ["textures/Stone", "textures/Sand"], )" +
           (scene.player ? R"("player": "Ball", )" : "") +
           R"("vibratebuttonStartColor": [1, 1, 0, 1], "vibrateOn": "sprites/VibrateOn", "vibrateOff": "sprites/VibrateOff",
        "maxLevel": )" +
           std::to_string(scene.maxLevel) + R"(},
        {"type": "Achievements"}]})";
}

std::string ShopJson() {
    std::string images, prices, buttons;
    for (int i = 0; i < 6; ++i) {
        // Opens the quote that each suffix below closes. For i = 1 it holds a comma, a quote and
        // Canvas/ShopPanel/Slot1, and the button entry then ends in /Button and the closing quote.
        const std::string slot = std::string(i ? "," : "") + "\"Canvas/ShopPanel/Slot" + std::to_string(i);
        images += slot + "/Picture\"";
        prices += slot + "/Price\"";
        buttons += slot + "/Button\"";
    }
    return R"({"name": "Shop", "components": [{"type": "SkinsChanger", "playerMatImages": [)" + images +
           R"(], "playerCoinText": [)" + prices + R"(], "buttonParent": [)" + buttons + "]}]}";
}

// The sources come before the service: it starts the music as it wakes, and a source plays only
// once it has woken itself.
std::string AudioJson() {
    return R"({"name": "Music", "components": [{"type": "AudioSource", "clip": "audio/music", "loop": true}]},
      {"name": "Effects", "components": [{"type": "AudioSource"}]},
      {"name": "Audio", "components": [{"type": "AudioManager", "bgSound": "Music",
        "clickSound": "Effects", "clickClip": "audio/click", "collectCoin": "audio/coin", "obstacleHit": "audio/hit",
        "passThroughSound": "audio/passthrough", "winSound": "audio/win", "colorswitchsound": "audio/colorswitch",
        "dailyRewardsound": "audio/dailyreward", "soundButton": "Canvas/SoundToggle", "musicButton": "Canvas/MusicToggle",
        "settingsCanvas": "Canvas/Settings", "soundOn": "sprites/SoundOn", "soundOff": "sprites/SoundOff",
        "musicOn": "sprites/MusicOn", "musicOff": "sprites/MusicOff"}]})";
}

// The order of the list matters, since earlier objects wake first, as AudioJson relies on.
// Configure stands at the head and the game manager at the end, after the objects it links to.
std::string SceneJson(const LevelScene& scene) {
    std::string objects = R"({"name": "Configure", "components": [{"type": "Configure", "playerDat": {"score": )" +
                          std::to_string(scene.startScore) + R"(, "coins": )" + std::to_string(scene.startCoins) +
                          "}}]},\n";
    objects += NodeJson("Facebook", R"({"type": "FacebookLogin"})") + "," +
               NodeJson("GooglePlay", R"({"type": "GooglePlayManager"})") + ",\n";
    // The separator is added inside the branch, so a scene without the controller does not end up
    // with an empty entry.
    if (scene.adController) objects += NodeJson("Ads", R"({"type": "GoogleMediationController"})") + ",\n";
    objects += CameraJson(scene.viewpoint) + ",\n" + LinkedObjectsJson() + ",\n" + ShopJson() + ",\n" + AudioJson() +
               ",\n" + CanvasJson() + ",\n" + BallJson({"Blue", "Green", "Red", "Yellow"}) + ",\n" +
               GameManagerJson(scene);
    return R"({"objects": [)" + objects + "]}";
}

// Puts back what tests change through static and free functions. That state belongs to no harness
// and would otherwise reach the next test.
void ResetServices() {
    sdk::Device::SetNetworkReachable(true);
    sdk::NativePopup::Dismiss();
    ResetRemoteData();
}

}  // namespace

// Services are reset first, so that nothing left by an earlier test affects this one.
LevelFixture::LevelFixture() {
    ResetServices();
    WriteLevelAssets(harness);
    for (const char* sprite : {"sprites/SoundOn", "sprites/SoundOff", "sprites/MusicOn", "sprites/MusicOff"})
        WritePicture(harness, sprite);
    const auto audio = harness.contentPath() / "assets" / "audio";
    // copy_file does not create folders, so this has to come first. It also throws when the target
    // exists, so each fixture needs a content folder without these clips.
    std::filesystem::create_directories(audio);
    for (const char* clip : {"click", "coin", "hit", "passthrough", "win", "colorswitch", "dailyreward", "music"})
        std::filesystem::copy_file(Harness::GameContentPath() / "assets" / "audio" / (std::string(clip) + ".wav"),
                                   audio / (std::string(clip) + ".wav"));
    WriteBuildSettings();
    WriteScene({});
    // Only these twelve exist although maxLevel defaults to 100. A test that plays a higher level
    // has to write its template or lower maxLevel.
    for (std::int32_t level = 1; level <= 12; ++level) WriteLevel(level);
}

// Runs after a failed test as well, so changed services do not leak into the next one.
LevelFixture::~LevelFixture() { ResetServices(); }

void LevelFixture::WriteScene(const LevelScene& scene) { harness.WriteContent("scenes/Game.json", SceneJson(scene)); }

void LevelFixture::WriteBuildSettings(const sdk::HouseAdSettings& ads) {
    char houseAds[256];
    // The whole object has to fit into 255 characters, since snprintf cuts off the rest, and
    // rewardType is inserted without escaping.
    std::snprintf(houseAds, sizeof houseAds,
                  R"({"loadDelaySeconds": %g, "fillRate": %g, "videoSeconds": %g, "rewardAmount": %g, "rewardType": "%s"})",
                  ads.loadDelaySeconds, ads.fillRate, ads.videoSeconds, ads.rewardAmount, ads.rewardType.c_str());
    harness.WriteContent("settings/build.json", R"({"firstScene": "Game",
        "adAppId": "ca-app-pub-1234567890123456~1234567890",
        "adBannerId": "ca-app-pub-1234567890123456/1111111111",
        "adInterstitialId": "ca-app-pub-1234567890123456/2222222222",
        "adRewardedVideoId": "ca-app-pub-1234567890123456/3333333333",
        "houseAds": )" + std::string(houseAds) + ", " + GameServicesBuildSettings() + ", " +
                                                SocialLoginBuildSettings() + "}");
}

// Level 3 goes to "levels/LevelPrefabs/Level 3.json" with a root named "Level 3", which shows up
// in the scene as "Level 3(Clone)". Writing a number again replaces its template.
void LevelFixture::WriteLevel(std::int32_t number, const LevelTemplate& level) {
    std::string children;
    // Adds the comma only when something is already there, so leaving out either child still gives
    // a valid list.
    auto add = [&children](const std::string& child) { children += (children.empty() ? "" : ",") + child; };
    if (level.finish) {
        // The z written here becomes the level length, 100 by default, against which the progress
        // bar is measured.
        char finish[96];
        std::snprintf(finish, sizeof finish, R"({"name": "Finish", "transform": {"position": [0, 0, %g]}})",
                      level.finishZ);
        add(finish);
    }
    if (level.startText) add(NodeJson("Start Text", R"({"type": "AdvancedText", "text": "stage ?"})"));
    // An empty startMaterial leaves out the whole component, so the template then sets no start
    // colour of its own.
    const std::string start = level.startMaterial.empty()
                                  ? ""
                                  : R"({"type": "SetLevelStart", "startMaterial": ")" + level.startMaterial + R"("})";
    harness.WriteContent("levels/LevelPrefabs/Level " + std::to_string(number) + ".json",
                         NodeJson("Level " + std::to_string(number), start, true, children));
}

void LevelFixture::LoadGame() {
    harness.LoadScene("Game");
    harness.RunFrames(1);
}

void LevelFixture::Crash() {
    Object("Ball/Trail").SetActive(false);
    game().PlayerTryToLose();
    // Cleared here by the caller, as a separate step after PlayerTryToLose has put up the crash
    // panel.
    game().gameIsRunning = false;
}

GameManager& LevelFixture::game() {
    // Throwing fails the test with a clear message, where a null instance would bring down the
    // whole run.
    if (!GameManager::instance) throw std::runtime_error("no GameManager in the scene");
    return *GameManager::instance;
}

Configure& LevelFixture::configure() {
    if (!Configure::instance) throw std::runtime_error("no Configure in the scene");
    return *Configure::instance;
}

Player& LevelFixture::player() { return *Object("Ball").GetComponent<Player>(); }

CameraMovement& LevelFixture::mover() { return *Object("Main Camera").GetComponent<CameraMovement>(); }

// Usable only in scenes with adController left true, since looking up "Ads" fails otherwise.
GoogleMediationController& LevelFixture::ads() { return *Object("Ads").GetComponent<GoogleMediationController>(); }

AudioManager& LevelFixture::audio() { return *Object("Audio").GetComponent<AudioManager>(); }

SkinsChanger& LevelFixture::shop() { return *Object("Shop").GetComponent<SkinsChanger>(); }

engine::GameObject& LevelFixture::Object(const std::string& path) { return harness.Object(path); }

// Counts parents too: an active label inside a hidden panel is not shown. A missing object fails
// the lookup, so false means hidden, not absent.
bool LevelFixture::Shown(const std::string& path) { return Object(path).activeInHierarchy(); }

std::string LevelFixture::Text(const std::string& path) {
    auto* label = Object(path).GetComponent<ui::Text>();
    if (!label) throw std::runtime_error("'" + path + "' has no Text");
    return label->text;
}

std::shared_ptr<render::Material> LevelFixture::Material(const std::string& name) {
    // The cast gives null when the asset is not a render::Material.
    return std::dynamic_pointer_cast<render::Material>(
        harness.engine().resources().LoadAsset(typeid(render::Material), "materials/" + name));
}

// Looks at each child's own switch rather than the hierarchy, so it also works while the shop
// panel is closed. With only "Select" active the result is "Select"; with "Buy" and "Current" both
// active the second one ends the search with "".
std::string LevelFixture::SkinLook(int slot) {
    engine::GameObject& button = Object("Canvas/ShopPanel/Slot" + std::to_string(slot) + "/Button");
    std::string shown;
    for (const auto& look : button.children()) {
        if (!look->activeSelf()) continue;
        if (!shown.empty()) return "";
        shown = look->name;
    }
    return shown;
}

std::vector<std::string> LevelFixture::Errors() { return harness.Errors(); }

}  // namespace zen::test
