#include "tests/game_flow/LevelFixture.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/render/Bitmap.h"
#include "platform/sdk/Device.h"
#include "platform/sdk/NativePopup.h"
#include "platform/ui/Text.h"
#include "services/RemoteData.h"

namespace zen::test {
namespace {

std::string MaterialJson(float r, float g, float b) {
    char text[96];
    std::snprintf(text, sizeof text, R"({"color": [%g, %g, %g, 1]})", r, g, b);
    return text;
}

std::string Node(const std::string& name, const std::string& components = "", bool active = true,
                 const std::string& children = "") {
    std::string json = R"({"name": ")" + name + R"(")";
    if (!active) json += R"(, "active": false)";
    if (!components.empty()) json += R"(, "components": [)" + components + "]";
    if (!children.empty()) json += R"(, "children": [)" + children + "]";
    return json + "}";
}

constexpr const char* kTexts[] = {"CurrentLevel", "NextLevel", "CoinText",        "LoseCountDown",
                                  "CoinsToPlay",  "ShopCoins", "ShopPlayerCoins", "LevelLose",
                                  "ScoreLose",    "CoinsLose", "VersionID",       "ParseID",
                                  "RewardText",   "FbText",    "GooglePlayText",  "VibrationText"};
constexpr const char* kShownPanels[] = {"PreGame", "Game"};
constexpr const char* kHiddenPanels[] = {"TryToLose", "Win",  "Settings", "DailyRewards", "ShopPanel",
                                         "Red",       "Quit", "RateUs",   "CommingSoon",  "Reward"};
constexpr const char* kMeshes[] = {"Sphere", "Cube", "Cylinder", "Plane", "Quad", "Coin"};
constexpr const char* kEffects[] = {"Effect0", "Effect1", "Effect2", "Effect3", "BarrierFX", "Effect5"};
constexpr int kSkinPrices[] = {0, 100, 200, 300, 400, 500};

std::string ShopSlots() {
    std::string slots;
    for (int i = 0; i < 6; ++i) {
        const std::string looks = Node("Buy") + "," + Node("Current", "", false) + "," + Node("Select", "", false);
        slots +=
            (i ? "," : "") + Node("Slot" + std::to_string(i), "", true,
                                  Node("Picture", R"({"type": "Image"})") + "," + Node("Price", R"({"type": "Text"})") +
                                      "," + Node("Button", "", true, looks));
    }
    return slots;
}

std::string CanvasJson() {
    std::string children;
    for (const char* panel : kShownPanels) children += Node(panel) + ",";
    for (const char* panel : kHiddenPanels)
        children += Node(panel, "", false, std::string(panel) == "ShopPanel" ? ShopSlots() : "") + ",";
    for (const char* text : kTexts) children += Node(text, R"({"type": "Text"})") + ",";
    children += Node("ScoreText", R"({"type": "Text", "color": [1, 0.8, 0, 1]})") + ",";
    children += Node("NoThanks", R"({"type": "Text", "text": "No thanks"})") + ",";
    children += Node("Slider", R"({"type": "Slider", "maxValue": 2})") + ",";
    for (const char* image : {"GLogin", "FbLogin", "Profile", "Vibrate", "SoundToggle", "MusicToggle"})
        children += Node(image, R"({"type": "Image"})") + ",";
    children += Node("VibrateButton", R"({"type": "Image"}, {"type": "Button"})") + ",";
    children += Node("GoogleIcon", R"({"type": "Image"}, {"type": "Button"})") + ",";
    children += Node("Black", R"({"type": "Image", "color": [0, 0, 0, 1]})", false) + ",";
    children += Node("Banner", "", false);
    return Node("Canvas", R"({"type": "Canvas"}, {"type": "CanvasScaler"})", true, children);
}

std::string UiRecordJson() {
    return R"("UI": {
        "slider": "Canvas/Slider", "preGamePanel": "Canvas/PreGame", "gamePanel": "Canvas/Game",
        "tryToLosePanel": "Canvas/TryToLose", "winPanel": "Canvas/Win", "settingsPanel": "Canvas/Settings",
        "dailyRewardsPanel": "Canvas/DailyRewards", "playerShop": "Canvas/ShopPanel", "noThanksText": "Canvas/NoThanks",
        "RedPanel": "Canvas/Red", "QuitPanel": "Canvas/Quit", "BlackPanel": "Canvas/Black",
        "rateUsPanel": "Canvas/RateUs", "CommingSoonPanel": "Canvas/CommingSoon", "rewardPanel": "Canvas/Reward",
        "currentLevel": "Canvas/CurrentLevel", "nextLevel": "Canvas/NextLevel", "scoreText": "Canvas/ScoreText",
        "coinText": "Canvas/CoinText", "loseCountDownText": "Canvas/LoseCountDown",
        "coinsToPlayText": "Canvas/CoinsToPlay", "shopCoinsText": "Canvas/ShopCoins",
        "playerShopPlayerCoinsText": "Canvas/ShopPlayerCoins", "currentLevelLoseText": "Canvas/LevelLose",
        "scoreLoseText": "Canvas/ScoreLose", "coinsLoseText": "Canvas/CoinsLose", "versionID": "Canvas/VersionID",
        "parseID": "Canvas/ParseID", "rewardText": "Canvas/RewardText", "fbText": "Canvas/FbText",
        "googlePlayText": "Canvas/GooglePlayText", "vibrationText": "Canvas/VibrationText",
        "gLoginImage": "Canvas/GLogin", "fbLoginImage": "Canvas/FbLogin", "googlePlayServiceIcons": ["Canvas/GoogleIcon"],
        "gLogOutColor": [1, 0, 0, 1], "gLogInColor": [0, 1, 0, 1], "fLogOutColor": [1, 0, 1, 1], "fLogInColor": [0, 0, 1, 1]})";
}

std::string GameManagerJson(const LevelScene& scene) {
    std::string skins;
    std::string effects;
    for (int i = 0; i < 6; ++i) {
        skins += std::string(i ? "," : "") + R"({"coins": )" + std::to_string(kSkinPrices[i]) +
                 R"(, "matSprite": "sprites/Skin", "playerSkinMesh": "meshes/)" + kMeshes[i] + R"("})";
        effects += std::string(i ? "," : "") + R"(")" + kEffects[i] + R"(")";
    }
    return R"({"name": "GameManager", "components": [{"type": "GameManager", )" + UiRecordJson() +
           R"(, "isInfinit": )" + (scene.infinite ? "true" : "false") + R"(,
        "skinsChanger": "Shop", "neonParticles": "Neon", "BloomEffect": "Main Camera",
        "coinsToPlay": )" +
           std::to_string(scene.coinsToPlay) + R"(, "watchAdCoins": )" + std::to_string(scene.watchAdCoins) +
           R"(, "playerSkins": [)" + skins + R"(],
        "greenColor": "materials/Green", "blueColor": "materials/Blue", "levelSpawner": "LevelSpawner",
        "trackMatTextures": ["textures/Stone", "textures/Sand"], "trackMat": "materials/Track", )" +
           (scene.player ? R"("player": "Ball", )" : "") + R"("movingCamera": "Main Camera",
        "canvas": "Canvas", "powerUps": [)" +
           effects + R"(], "powerUpParent": "Ball/PowerUps",
        "profilePic": "Canvas/Profile", "vibrateImage": "Canvas/Vibrate", "vibrateButton": "Canvas/VibrateButton",
        "vibratebuttonStartColor": [1, 1, 0, 1], "vibrateOn": "sprites/VibrateOn", "vibrateOff": "sprites/VibrateOff",
        "maxLevel": )" +
           std::to_string(scene.maxLevel) + R"(, "bannerImage": "Canvas/Banner"},
        {"type": "Achievements"}]})";
}

std::string ShopJson() {
    std::string images, prices, buttons;
    for (int i = 0; i < 6; ++i) {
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

std::string BallJson() {
    return R"({"name": "Ball", "tag": "Player", "layer": "Ignore Raycast", "transform": {"position": [0, 0.5, 0]},
      "components": [
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
        {"type": "SphereCollider", "isTrigger": false, "radius": 0.5},
        {"type": "Player", "recoveryPos": "Recovery", "playerBall": "Ball/Visible", "playerSkin": "Ball/Visible",
         "TrailObject": "Ball/Trail", "trailParticle": "Ball/TrailParticle", "coinParticle": "Ball/CoinParticle",
         "trailmaterials": ["materials/Blue", "materials/Green", "materials/Red", "materials/Yellow"],
         "m1": "materials/Blue", "m2": "materials/Green", "m3": "materials/Red", "m4": "materials/Yellow"}],
      "children": [
        {"name": "Visible", "layer": "Ignore Raycast", "components": [
          {"type": "MeshFilter", "mesh": "meshes/Sphere"}, {"type": "MeshRenderer", "material": "materials/Yellow"}]},
        {"name": "Trail", "layer": "Ignore Raycast", "active": false},
        {"name": "TrailParticle", "layer": "Ignore Raycast", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
        {"name": "CoinParticle", "layer": "Ignore Raycast", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
        {"name": "PowerUps", "layer": "Ignore Raycast"}]})";
}

std::string SceneJson(const LevelScene& scene) {
    std::string objects = R"({"name": "Configure", "components": [{"type": "Configure", "playerDat": {"score": )" +
                          std::to_string(scene.startScore) + R"(, "coins": )" + std::to_string(scene.startCoins) +
                          "}}]},\n";
    objects += Node("Facebook", R"({"type": "FacebookLogin"})") + "," +
               Node("GooglePlay", R"({"type": "GooglePlayManager"})") + ",\n";
    if (scene.adController) objects += Node("Ads", R"({"type": "GoogleMediationController"})") + ",\n";
    objects += R"({"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 5, -6]},
       "components": [{"type": "Camera"}, {"type": "CameraMovement", "speed": 2}, {"type": "Bloom"}])";
    objects += scene.viewpoint ? R"(, "children": [{"name": "Viewpoint"}]},)" : "},";
    objects += "\n" + Node("Recovery") + "," + Node("Neon", R"({"type": "ParticleSystem", "playOnAwake": false})") +
               "," + Node("LevelSpawner") + "," + ShopJson() + ",\n" + AudioJson() + ",\n" + CanvasJson() + ",\n" +
               BallJson() + ",\n" + GameManagerJson(scene);
    return R"({"objects": [)" + objects + "]}";
}

void ResetServices() {
    sdk::Device::SetNetworkReachable(true);
    sdk::NativePopup::Dismiss();
    RemoteData::isFullAdsEnabled = true;
    RemoteData::isAdsEnabled = true;
    RemoteData::isAds_WinEnabled = true;
    RemoteData::isAds_FailEnabled = true;
    RemoteData::isBannerAds_Enabled = true;
    RemoteData::isFamily_Enabled = true;
    RemoteData::adsWinCounter = 3;
    RemoteData::adsFailCounter = 3;
    RemoteData::adsStartlevel = 3;
}

}  // namespace

LevelFixture::LevelFixture() {
    ResetServices();
    const std::pair<const char*, std::string> materials[] = {{"Blue", MaterialJson(0.1f, 0.3f, 1)},
                                                             {"Green", MaterialJson(0.1f, 0.9f, 0.2f)},
                                                             {"Red", MaterialJson(1, 0.1f, 0.1f)},
                                                             {"Yellow", MaterialJson(1, 0.9f, 0.1f)},
                                                             {"Track", MaterialJson(0.5f, 0.5f, 0.5f)}};
    for (const auto& [name, json] : materials)
        harness.WriteContent(std::string("assets/materials/") + name + ".json", json);
    const auto assets = harness.contentPath() / "assets";
    for (const char* picture :
         {"textures/Stone", "textures/Sand", "sprites/Skin", "sprites/VibrateOn", "sprites/VibrateOff",
          "sprites/SoundOn", "sprites/SoundOff", "sprites/MusicOn", "sprites/MusicOff"})
        if (std::filesystem::create_directories((assets / picture).parent_path()); !render::WritePng(
                render::Bitmap::Filled(2, 2, {128, 128, 128, 255}), assets / (std::string(picture) + ".png")))
            throw std::runtime_error("cannot write the fixture's pictures");
    std::filesystem::create_directories(assets / "audio");
    for (const char* clip : {"click", "coin", "hit", "passthrough", "win", "colorswitch", "dailyreward", "music"})
        std::filesystem::copy_file(Harness::GameContentPath() / "assets" / "audio" / (std::string(clip) + ".wav"),
                                   assets / "audio" / (std::string(clip) + ".wav"));
    for (const char* effect : kEffects)
        harness.WriteContent(std::string("prefabs/") + effect + ".json",
                             R"({"name": ")" + std::string(effect) + R"("})");
    WriteScene({});
    for (std::int32_t level = 1; level <= 12; ++level) WriteLevel(level);
}

LevelFixture::~LevelFixture() { ResetServices(); }

void LevelFixture::WriteScene(const LevelScene& scene) { harness.WriteContent("scenes/Game.json", SceneJson(scene)); }

void LevelFixture::WriteLevel(std::int32_t number, const LevelTemplate& level) {
    std::string children;
    auto add = [&children](const std::string& child) { children += (children.empty() ? "" : ",") + child; };
    if (level.finish) {
        char finish[96];
        std::snprintf(finish, sizeof finish, R"({"name": "Finish", "transform": {"position": [0, 0, %g]}})",
                      level.finishZ);
        add(finish);
    }
    if (level.startText) add(Node("Start Text", R"({"type": "AdvancedText", "text": "stage ?"})"));
    const std::string start = level.startMaterial.empty()
                                  ? ""
                                  : R"({"type": "SetLevelStart", "startMaterial": ")" + level.startMaterial + R"("})";
    harness.WriteContent("levels/LevelPrefabs/Level " + std::to_string(number) + ".json",
                         Node("Level " + std::to_string(number), start, true, children));
}

void LevelFixture::LoadGame() {
    harness.LoadScene("Game");
    harness.RunFrames(1);
}

void LevelFixture::Crash() {
    game().PlayerTryToLose();
    game().gameIsRunning = false;
}

GameManager& LevelFixture::game() {
    if (!GameManager::instance) throw std::runtime_error("no GameManager in the scene");
    return *GameManager::instance;
}

Configure& LevelFixture::configure() {
    if (!Configure::instance) throw std::runtime_error("no Configure in the scene");
    return *Configure::instance;
}

Player& LevelFixture::player() { return *Object("Ball").GetComponent<Player>(); }

CameraMovement& LevelFixture::mover() { return *Object("Main Camera").GetComponent<CameraMovement>(); }

GoogleMediationController& LevelFixture::ads() { return *Object("Ads").GetComponent<GoogleMediationController>(); }

AudioManager& LevelFixture::audio() { return *Object("Audio").GetComponent<AudioManager>(); }

SkinsChanger& LevelFixture::shop() { return *Object("Shop").GetComponent<SkinsChanger>(); }

engine::GameObject& LevelFixture::Object(const std::string& path) {
    const auto slash = path.find('/');
    for (const auto& root : harness.engine().sceneRoots()) {
        if (root->name != path.substr(0, slash)) continue;
        if (slash == std::string::npos) return *root;
        if (engine::GameObject* found = root->FindChild(path.substr(slash + 1))) return *found;
    }
    throw std::runtime_error("no object '" + path + "' in the scene");
}

bool LevelFixture::Shown(const std::string& path) { return Object(path).activeInHierarchy(); }

std::string LevelFixture::Text(const std::string& path) {
    auto* label = Object(path).GetComponent<ui::Text>();
    if (!label) throw std::runtime_error("'" + path + "' has no Text");
    return label->text;
}

std::shared_ptr<render::Material> LevelFixture::Material(const std::string& name) {
    return std::dynamic_pointer_cast<render::Material>(
        harness.engine().resources().LoadAsset(typeid(render::Material), "materials/" + name));
}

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

std::vector<std::string> LevelFixture::Errors() {
    std::vector<std::string> errors;
    for (const engine::LogLine& line : harness.log().lines())
        if (line.error) errors.push_back(line.text);
    return errors;
}

}  // namespace zen::test
