/*
 * Builds the JSON text and the asset files from which level-scene fixtures put together a scene.
 * The pieces refer to one another by path: the controller's links name canvas nodes, the camera,
 * the ball's children and the asset files, so a name changed in one function has to change in the
 * others. NodeJson makes the plain nodes, while nodes with transforms or many fields are raw text.
 * The functions return fragments without an enclosing scene, and the caller joins them with
 * commas.
 */
#include "tests/support/LevelSceneContent.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "platform/render/Bitmap.h"

namespace zen::test {
namespace {

// The %g format drops trailing zeros and float noise, so (0.1f, 0.3f, 1) becomes {"color": [0.1,
// 0.3, 1, 1]}. The last number is fixed at 1 for every material.
std::string MaterialJson(float r, float g, float b) {
    char text[96];
    std::snprintf(text, sizeof text, R"({"color": [%g, %g, %g, 1]})", r, g, b);
    return text;
}

// WriteLevelAssets writes a prefab file for each of these names and GameManagerLinksJson lists the
// same names, so the links and the files stay in step. The order here is the order of the
// controller's "powerUps" array.
constexpr const char* kPowerUps[] = {"Effect0", "Effect1", "Effect2", "Effect3", "BarrierFX", "Effect5"};
// Each name must match a "Canvas/..." path in UiRecordJson. "ScoreText" and "NoThanks" are left
// out because CanvasJson gives them extra fields.
constexpr const char* kTexts[] = {"CurrentLevel", "NextLevel", "CoinText",        "LoseCountDown",
                                  "CoinsToPlay",  "ShopCoins", "ShopPlayerCoins", "LevelLose",
                                  "ScoreLose",    "CoinsLose", "VersionID",       "ParseID",
                                  "RewardText",   "FbText",    "GooglePlayText",  "VibrationText"};
constexpr const char* kShownPanels[] = {"PreGame", "Game"};
// These start inactive. "Black" also starts hidden, but CanvasJson adds it apart because it
// carries an Image.
constexpr const char* kHiddenPanels[] = {"TryToLose", "Win",  "Settings", "DailyRewards", "ShopPanel",
                                         "Red",       "Quit", "RateUs",   "CommingSoon",  "Reward"};

// Six slots, each nesting three looks under its "Button". Only "Buy" starts active, so a fresh
// slot shows as not yet bought until the scene's code switches the looks.
std::string ShopSlots() {
    std::string slots;
    for (int i = 0; i < 6; ++i) {
        const std::string looks =
            NodeJson("Buy") + "," + NodeJson("Current", "", false) + "," + NodeJson("Select", "", false);
        slots += (i ? "," : "") +
                 NodeJson("Slot" + std::to_string(i), "", true,
                          NodeJson("Picture", R"({"type": "Image"})") + "," + NodeJson("Price", R"({"type": "Text"})") +
                              "," + NodeJson("Button", "", true, looks));
    }
    return slots;
}

// Gives the member "UI": {...} alone, without braces around it or a comma after it, so that
// GameManagerLinksJson can open with it and carry on with its own fields.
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

}  // namespace

// Fields at their defaults are left out: NodeJson("Price", R"({"type": "Text"})") gives {"name":
// "Price", "components": [{"type": "Text"}]}. Nothing is escaped, so a name must hold no quotes or
// backslashes, and the two lists must already be valid JSON without a trailing comma.
std::string NodeJson(const std::string& name, const std::string& components, bool active, const std::string& children) {
    std::string json = R"({"name": ")" + name + R"(")";
    if (!active) json += R"(, "active": false)";
    if (!components.empty()) json += R"(, "components": [)" + components + "]";
    if (!children.empty()) json += R"(, "children": [)" + children + "]";
    return json + "}";
}

// Throws when the file cannot be written, so a test stops here and not later on a missing picture.
void WritePicture(Harness& harness, const std::string& asset) {
    const auto file = harness.contentPath() / "assets" / (asset + ".png");
    std::filesystem::create_directories(file.parent_path());
    if (!render::WritePng(render::Bitmap::Filled(2, 2, {128, 128, 128, 255}), file))
        throw std::runtime_error("cannot write the fixture picture '" + file.string() + "'");
}

void WriteLevelAssets(Harness& harness) {
    // Trail0 to Trail3 repeat the colours of Blue, Green, Red and Yellow in that order. A check by
    // colour therefore cannot tell a trail material from the ball's; the asset name can.
    const std::pair<const char*, std::string> materials[] = {
        {"Blue", MaterialJson(0.1f, 0.3f, 1)},   {"Green", MaterialJson(0.1f, 0.9f, 0.2f)},
        {"Red", MaterialJson(1, 0.1f, 0.1f)},    {"Yellow", MaterialJson(1, 0.9f, 0.1f)},
        {"Collecting", MaterialJson(1, 1, 1)},   {"Track", MaterialJson(0.5f, 0.5f, 0.5f)},
        {"Trail0", MaterialJson(0.1f, 0.3f, 1)}, {"Trail1", MaterialJson(0.1f, 0.9f, 0.2f)},
        {"Trail2", MaterialJson(1, 0.1f, 0.1f)}, {"Trail3", MaterialJson(1, 0.9f, 0.1f)}};
    for (const auto& [name, json] : materials)
        harness.WriteContent(std::string("assets/materials/") + name + ".json", json);
    for (const char* picture : {"textures/Track", "textures/Stone", "textures/Sand", "sprites/Skin",
                                "sprites/VibrateOn", "sprites/VibrateOff"})
        WritePicture(harness, picture);
    // A power-up template is a bare named object with no components, enough to be found and
    // copied.
    for (const char* effect : kPowerUps)
        harness.WriteContent(std::string("prefabs/") + effect + ".json", NodeJson(effect));
}

// Every child but the last is added with a comma after it. "Banner" closes the list without one,
// so a new child belongs before it.
std::string CanvasJson() {
    std::string children;
    for (const char* panel : kShownPanels) children += NodeJson(panel) + ",";
    // "ShopPanel" is the one hidden panel with children; the others get an empty string, for which
    // NodeJson writes no "children" field.
    for (const char* panel : kHiddenPanels)
        children += NodeJson(panel, "", false, std::string(panel) == "ShopPanel" ? ShopSlots() : "") + ",";
    for (const char* text : kTexts) children += NodeJson(text, R"({"type": "Text"})") + ",";
    children += NodeJson("ScoreText", R"({"type": "Text", "color": [1, 0.8, 0, 1]})") + ",";
    children += NodeJson("NoThanks", R"({"type": "Text", "text": "No thanks"})") + ",";
    children += NodeJson("Slider", R"({"type": "Slider", "maxValue": 2})") + ",";
    for (const char* image : {"GLogin", "FbLogin", "Profile", "Vibrate", "SoundToggle", "MusicToggle"})
        children += NodeJson(image, R"({"type": "Image"})") + ",";
    children += NodeJson("VibrateButton", R"({"type": "Image"}, {"type": "Button"})") + ",";
    children += NodeJson("GoogleIcon", R"({"type": "Image"}, {"type": "Button"})") + ",";
    // The click handler targets the object "Ball" and its Player component, so this canvas needs
    // the object of BallJson in the same scene.
    children += NodeJson("GhostButton", R"({"type": "Image"}, {"type": "Button", "onClick": [
        {"target": "Ball", "component": "Player", "operation": "SetGhostMode"}]})") +
                ",";
    children += NodeJson("Black", R"({"type": "Image", "color": [0, 0, 0, 1]})", false) + ",";
    children += NodeJson("Banner", "", false);
    return NodeJson("Canvas", R"({"type": "Canvas"}, {"type": "CanvasScaler"})", true, children);
}

// The result is a run of members without braces, ending without a comma. "BloomEffect" and
// "movingCamera" both name "Main Camera" because CameraJson puts the Bloom and the CameraMovement
// on that one object. "Shop" is made by none of the functions here, so the scene has to supply it.
std::string GameManagerLinksJson() {
    std::string powerUps;
    for (const char* effect : kPowerUps) powerUps += std::string(powerUps.empty() ? "" : ", ") + '"' + effect + '"';
    return UiRecordJson() + R"(,
        "skinsChanger": "Shop", "neonParticles": "Neon", "BloomEffect": "Main Camera", "movingCamera": "Main Camera",
        "levelSpawner": "LevelSpawner", "greenColor": "materials/Green", "blueColor": "materials/Blue",
        "trackMat": "materials/Track", "canvas": "Canvas", "powerUps": [)" +
           powerUps + R"(], "powerUpParent": "Ball/PowerUps",
        "profilePic": "Canvas/Profile", "vibrateImage": "Canvas/Vibrate", "vibrateButton": "Canvas/VibrateButton",
        "bannerImage": "Canvas/Banner")";
}

// Three objects separated by commas, not an array, to be placed straight into a scene's object
// list.
std::string LinkedObjectsJson() {
    return R"({"name": "Recovery", "transform": {"position": [0, 1.25, 0]}},
      {"name": "Neon", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
      {"name": "LevelSpawner"})";
}

// The shared text stops after the components with the object still open; the ending either adds
// the "Viewpoint" child and closes it or just closes it.
std::string CameraJson(bool viewpoint) {
    return R"({"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 5, -6], "rotation": [30, 0, 0]},
       "components": [{"type": "Camera"}, {"type": "CameraMovement", "speed": 2}, {"type": "Bloom"}])" +
           std::string(viewpoint ? R"(, "children": [{"name": "Viewpoint"}]})" : "}");
}

// Takes bare material names and adds the folder itself, so "Trail0" becomes "materials/Trail0".
// The array order is kept, since the position in "trailmaterials" is what ties a trail to its
// colour. The Player's links are full paths from "Ball", so the object has to stay a scene root,
// and its "Visible" child serves as both "playerBall" and "playerSkin".
std::string BallJson(const std::array<std::string, 4>& trailMaterials) {
    std::string trail;
    for (const std::string& material : trailMaterials)
        trail += std::string(trail.empty() ? "" : ", ") + R"("materials/)" + material + '"';
    return R"({"name": "Ball", "tag": "Player", "layer": "Ignore Raycast", "transform": {"position": [0, 0.5, 0]},
      "components": [
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
        {"type": "SphereCollider", "isTrigger": false, "radius": 0.5},
        {"type": "Player", "recoveryPos": "Recovery", "playerBall": "Ball/Visible", "playerSkin": "Ball/Visible",
         "collectingMaterial": "materials/Collecting", "coinParticle": "Ball/CoinParticle",
         "TrailObject": "Ball/Trail", "trailParticle": "Ball/TrailParticle", "ghostButton": "Canvas/GhostButton",
         "trailmaterials": [)" +
           trail + R"(],
         "m1": "materials/Blue", "m2": "materials/Green", "m3": "materials/Red", "m4": "materials/Yellow"}],
      "children": [
        {"name": "Visible", "layer": "Ignore Raycast", "components": [
          {"type": "MeshFilter", "mesh": "meshes/Sphere"}, {"type": "MeshRenderer", "material": "materials/Yellow"}]},
        {"name": "Trail", "layer": "Ignore Raycast"},
        {"name": "TrailParticle", "layer": "Ignore Raycast", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
        {"name": "CoinParticle", "layer": "Ignore Raycast", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
        {"name": "PowerUps", "layer": "Ignore Raycast"}]})";
}

}  // namespace zen::test
