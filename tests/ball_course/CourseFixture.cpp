/*
 * Builds the world the ball tests run in: JSON text for a scene and one level, plus the materials,
 * textures and prefabs which that text names. The CourseTest constructor writes the asset files,
 * LoadCourse then writes the level and loads the scene, and StartRun begins play, so the calls
 * must come in that order. Small string builders are pasted into one another, and their objects
 * refer to each other by name paths such as "Canvas/Slider", so renaming one means changing each
 * path to it. The remaining helpers find, create or measure things in the loaded scene through the
 * shared harness.
 */
#include "tests/ball_course/CourseFixture.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "platform/engine/Resources.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace zen::test {
namespace {

// Formats a vector as a JSON array, so {0, 0.5, 400} becomes "[0, 0.5, 400]". %g keeps six
// significant digits, which prints 0.1f as 0.1 but rounds finer positions. Three such numbers fit
// well within 96 characters.
std::string Vec(engine::Vector3 v) {
    char text[96];
    std::snprintf(text, sizeof text, "[%g, %g, %g]", v.x, v.y, v.z);
    return text;
}

// Alpha is fixed at 1, so callers choose only red, green and blue, each from 0 to 1.
std::string MaterialJson(float r, float g, float b) {
    char text[96];
    std::snprintf(text, sizeof text, R"({"color": [%g, %g, %g, 1]})", r, g, b);
    return text;
}

// A bare object, optionally with one text component.
std::string Plain(const std::string& name, const std::string& component = "") {
    // The component text is pasted between the brackets as it stands, so one string may hold
    // several objects parted by commas, as VibrateButton does below. Nothing is escaped, so a
    // quote in the name would break the JSON.
    return R"({"name": ")" + name + R"(")" + (component.empty() ? "" : R"(, "components": [)" + component + "]") + "}";
}

// Each name becomes a Canvas child with a Text component, and UiRecordJson points to it as
// "Canvas/" plus the name, so both lists have to change together.
constexpr const char* kTextNames[] = {
    "CurrentLevel", "NextLevel",       "ScoreText", "CoinText",       "LoseCountDown", "CoinsToPlay",
    "ShopCoins",    "ShopPlayerCoins", "LevelLose", "ScoreLose",      "CoinsLose",     "VersionID",
    "ParseID",      "RewardText",      "FbText",    "GooglePlayText", "VibrationText"};

// Each child brings its own trailing comma except Banner, which ends the list. JSON allows no
// comma before the closing bracket, so a new child belongs above Banner.
std::string CanvasJson() {
    std::string children;
    for (const char* panel : {"PreGame", "Game", "TryToLose", "Win", "Settings", "DailyRewards", "Shop", "Red", "Quit",
                              "RateUs", "CommingSoon", "Reward"})
        children += Plain(panel) + ",";
    for (const char* text : kTextNames) children += Plain(text, R"({"type": "Text"})") + ",";
    children += Plain("NoThanks", R"({"type": "Text", "text": "No thanks"})") + ",";
    children += Plain("Slider", R"({"type": "Slider"})") + ",";
    for (const char* image : {"GLogin", "FbLogin", "Profile", "Vibrate"})
        children += Plain(image, R"({"type": "Image"})") + ",";
    children += Plain("VibrateButton", R"({"type": "Image"}, {"type": "Button"})") + ",";
    // The click is wired to the Player on the root object Ball, and BallJson in turn names this
    // button as its ghostButton, so the two texts depend on each other's names.
    children += Plain("GhostButton", R"({"type": "Image"}, {"type": "Button", "onClick": [
        {"target": "Ball", "component": "Player", "operation": "SetGhostMode"}]})") +
                ",";
    // Written out by hand because Plain has no way to set "active" to false.
    children += R"({"name": "Black", "active": false, "components": [{"type": "Image"}]},)";
    children += Plain("Banner");
    return R"({"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}], "children": [)" +
           children + "]}";
}

// Returns a fragment, the "UI" key with its value and no comma on either side. GameManagerJson
// supplies the commas when it pastes this in.
std::string UiRecordJson() {
    return R"("UI": {
        "slider": "Canvas/Slider", "preGamePanel": "Canvas/PreGame", "gamePanel": "Canvas/Game",
        "tryToLosePanel": "Canvas/TryToLose", "winPanel": "Canvas/Win", "settingsPanel": "Canvas/Settings",
        "dailyRewardsPanel": "Canvas/DailyRewards", "playerShop": "Canvas/Shop", "noThanksText": "Canvas/NoThanks",
        "RedPanel": "Canvas/Red", "QuitPanel": "Canvas/Quit", "BlackPanel": "Canvas/Black",
        "rateUsPanel": "Canvas/RateUs", "CommingSoonPanel": "Canvas/CommingSoon", "rewardPanel": "Canvas/Reward",
        "currentLevel": "Canvas/CurrentLevel", "nextLevel": "Canvas/NextLevel", "scoreText": "Canvas/ScoreText",
        "coinText": "Canvas/CoinText", "loseCountDownText": "Canvas/LoseCountDown",
        "coinsToPlayText": "Canvas/CoinsToPlay", "shopCoinsText": "Canvas/ShopCoins",
        "playerShopPlayerCoinsText": "Canvas/ShopPlayerCoins", "currentLevelLoseText": "Canvas/LevelLose",
        "scoreLoseText": "Canvas/ScoreLose", "coinsLoseText": "Canvas/CoinsLose", "versionID": "Canvas/VersionID",
        "parseID": "Canvas/ParseID", "rewardText": "Canvas/RewardText", "fbText": "Canvas/FbText",
        "googlePlayText": "Canvas/GooglePlayText", "vibrationText": "Canvas/VibrationText",
        "gLoginImage": "Canvas/GLogin", "fbLoginImage": "Canvas/FbLogin", "googlePlayServiceIcons": []})";
}

// The comma goes before each skin except the first, where i is 0. The constructor of CourseTest
// writes a prefab file for each of the six powerUps names, so the lists must match.
// lastCheckPosition equals the ball's starting point, so a test can tell from an unchanged value
// that no check point was recorded. "Shop" means the root object holding SkinsChanger, while the
// panel of that name is "Canvas/Shop".
std::string GameManagerJson() {
    std::string skins;
    for (int i = 0; i < 6; ++i)
        skins += std::string(i ? "," : "") + R"({"coins": 0, "playerSkinMesh": "meshes/Sphere"})";
    return R"({"name": "GameManager", "components": [{"type": "GameManager", )" + UiRecordJson() + R"(,
        "neonParticles": "Neon", "BloomEffect": "Main Camera", "coinsToPlay": 10, "watchAdCoins": 10, "playerSkins": [)" +
           skins + R"(],
        "greenColor": "materials/Green", "blueColor": "materials/Blue", "levelSpawner": "LevelSpawner",
        "trackMatTextures": ["textures/Track"], "trackMat": "materials/Track", "player": "Ball",
        "movingCamera": "Main Camera", "canvas": "Canvas", "lastCheckPosition": [0, 0.5, 0],
        "powerUps": ["PowerUp0", "PowerUp1", "PowerUp2", "PowerUp3", "BarrierFX", "PowerUp5"],
        "powerUpParent": "Ball/PowerUps", "profilePic": "Canvas/Profile", "vibrateImage": "Canvas/Vibrate",
        "vibrateButton": "Canvas/VibrateButton", "bannerImage": "Canvas/Banner", "skinsChanger": "Shop"}]})";
}

// The collider and the Player sit on the root, while the mesh and its material sit on the child
// Visible, which is why BallMaterial looks there. The particle systems have playOnAwake off, so
// they do not start by themselves.
std::string BallJson() {
    return R"({"name": "Ball", "tag": "Player", "layer": "Ignore Raycast", "transform": {"position": [0, 0.5, 0]},
      "components": [
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
        {"type": "SphereCollider", "isTrigger": false, "radius": 0.5},
        {"type": "Player", "recoveryPos": "Recovery", "playerBall": "Ball/Visible", "playerSkin": "Ball/Visible",
         "collectingMaterial": "materials/Collecting", "coinParticle": "Ball/CoinParticle",
         "TrailObject": "Ball/Trail", "trailParticle": "Ball/TrailParticle", "ghostButton": "Canvas/GhostButton",
         "trailmaterials": ["materials/Trail0", "materials/Trail1", "materials/Trail2", "materials/Trail3"],
         "m1": "materials/Blue", "m2": "materials/Green", "m3": "materials/Red", "m4": "materials/Yellow"}],
      "children": [
        {"name": "Visible", "layer": "Ignore Raycast", "components": [
          {"type": "MeshFilter", "mesh": "meshes/Sphere"}, {"type": "MeshRenderer", "material": "materials/Blue"}]},
        {"name": "Trail", "layer": "Ignore Raycast"},
        {"name": "TrailParticle", "layer": "Ignore Raycast", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
        {"name": "CoinParticle", "layer": "Ignore Raycast", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
        {"name": "PowerUps", "layer": "Ignore Raycast"}]})";
}

// The ground's centre at y -0.5 and height of 1 put the top of a unit box at y 0, just under a
// ball of radius 0.5 centred at y 0.5. Along z it covers 500 plus or minus 600, from -100 to 1100,
// so the finish at 400 lies well inside. It is the one collider in this text that is not on the
// Ignore Raycast layer, which leaves it for the ray in HitUnder. LevelSpawner is empty here, and
// LevelObject expects the level's clone beneath it.
std::string SceneJson() {
    return R"({"objects": [
      {"name": "Configure", "components": [{"type": "Configure"}]},
      {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 5, -6], "rotation": [30, 0, 0]},
       "components": [{"type": "Camera"}, {"type": "Bloom"}, {"type": "CameraMovement", "speed": 2}],
       "children": [{"name": "Viewpoint"}]},
      {"name": "Ground", "tag": "Path", "transform": {"position": [0, -0.5, 500], "scale": [200, 1, 1200]},
       "components": [{"type": "BoxCollider"}]},
      {"name": "Recovery", "transform": {"position": [0, 1.25, 0]}},
      {"name": "Neon", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
      {"name": "LevelSpawner"},
      {"name": "Shop", "components": [{"type": "SkinsChanger"}]},
      )" + CanvasJson() +
           ",\n" + BallJson() + ",\n" + GameManagerJson() + "]}";
}

}  // namespace

// The position is relative to the level's root, because LoadCourse writes these objects as its
// children.
CourseObject::CourseObject(std::string name, std::string tag, engine::Vector3 position)
    : name_(std::move(name)), tag_(std::move(tag)), position_(position) {}

// Takes the bare material name, so "Red" becomes "materials/Red", and adds mesh and renderer as
// two components in one With call.
CourseObject& CourseObject::Coloured(const std::string& material) {
    return With(R"({"type": "MeshFilter", "mesh": "meshes/Cube"}, {"type": "MeshRenderer", "material": "materials/)" +
                material + R"("})");
}

// The leading comma is always needed, because Json writes the BoxCollider ahead of these
// components.
CourseObject& CourseObject::With(const std::string& component) {
    components_ += ", " + component;
    return *this;
}

// Children have no fixed first entry, so the separator is left out for the first one. One call may
// also pass several objects already joined by commas.
CourseObject& CourseObject::Child(const std::string& child) {
    children_ += (children_.empty() ? "" : ", ") + child;
    return *this;
}

// Sets the size of the trigger box, not the transform's scale. A later call replaces an earlier
// one.
CourseObject& CourseObject::Size(engine::Vector3 size) {
    size_ = size;
    return *this;
}

// Leaves the builder unchanged and returns its own string, so it can end a chain begun on a
// temporary. The "children" key is written only when there are some.
std::string CourseObject::Json() const {
    std::string json = R"({"name": ")" + name_ + R"(", "tag": ")" + tag_ +
                       R"(", "layer": "Ignore Raycast", "transform": {"position": )" + Vec(position_) +
                       R"(}, "components": [{"type": "BoxCollider", "isTrigger": true, "size": )" + Vec(size_) + "}" +
                       components_ + "]";
    if (!children_.empty()) json += R"(, "children": [)" + children_ + "]";
    return json + "}";
}

// Trail0 to Trail3 repeat the colours of Blue, Green, Red and Yellow in that order, but each is a
// separate file, so a test that compares materials can tell Red from Trail2.
CourseTest::CourseTest() {
    const std::pair<const char*, std::string> materials[] = {
        {"Blue", MaterialJson(0.1f, 0.3f, 1)},   {"Green", MaterialJson(0.1f, 0.9f, 0.2f)},
        {"Red", MaterialJson(1, 0.1f, 0.1f)},    {"Yellow", MaterialJson(1, 0.9f, 0.1f)},
        {"Collecting", MaterialJson(1, 1, 1)},   {"Track", MaterialJson(0.5f, 0.5f, 0.5f)},
        {"Trail0", MaterialJson(0.1f, 0.3f, 1)}, {"Trail1", MaterialJson(0.1f, 0.9f, 0.2f)},
        {"Trail2", MaterialJson(1, 0.1f, 0.1f)}, {"Trail3", MaterialJson(1, 0.9f, 0.1f)}};
    // The scene text and Material() leave out the "assets/" prefix and the extension, so
    // "assets/materials/Red.json" is asked for as "materials/Red".
    for (const auto& [name, json] : materials)
        harness.WriteContent(std::string("assets/materials/") + name + ".json", json);
    // WritePng is handed a full path, so the folder is made first. Its false result becomes an
    // exception, which stops the test at setup rather than at a later texture lookup.
    std::filesystem::create_directories(harness.contentPath() / "assets" / "textures");
    for (const char* texture : {"Track", "Stone", "Sand"})
        if (!render::WritePng(render::Bitmap::Filled(2, 2, {128, 128, 128, 255}),
                              harness.contentPath() / "assets" / "textures" / (std::string(texture) + ".png")))
            throw std::runtime_error("cannot write the fixture's textures");
    for (const char* effect : {"PowerUp0", "PowerUp1", "PowerUp2", "PowerUp3", "BarrierFX", "PowerUp5"})
        harness.WriteContent(std::string("prefabs/") + effect + ".json",
                             R"({"name": ")" + std::string(effect) + R"("})");
}

void CourseTest::LoadCourse(const std::string& level) {
    // A box 1 deep at z 400 spans 399.5 to 400.5, and its width of 20 catches a ball well off the
    // centre line.
    const std::string finish =
        CourseObject("Finish", "Finish", {0.0f, 0.5f, 400.0f}).With(R"({"type": "Finish"})").Size({20, 4, 1}).Json();
    // The extra level text follows the finish and the start text after a comma, so it may hold
    // several objects joined by commas but must not begin or end with one.
    harness.WriteContent("levels/LevelPrefabs/Level 1.json",
                         R"({"name": "Level 1", "children": [)" + finish +
                             R"(, {"name": "Start Text", "components": [{"type": "TextMesh"}]})" +
                             (level.empty() ? "" : ", " + level) + "]}");
    // The level file has to exist before the scene is loaded, and the one frame lets the scene
    // come up before a test looks anything up.
    harness.LoadSceneText(SceneJson());
    harness.RunFrames(1);
}

// Needs LoadCourse first, since game() throws while there is no GameManager instance.
void CourseTest::StartRun() {
    game().StartGame();
    harness.RunFrames(1);
}

GameManager& CourseTest::game() {
    if (!GameManager::instance) throw std::runtime_error("the level scene has no game flow controller");
    return *GameManager::instance;
}

Player& CourseTest::player() { return *Object("Ball").GetComponent<Player>(); }

engine::Transform& CourseTest::ball() { return Object("Ball").transform(); }

engine::Transform& CourseTest::camera() { return Object("Main Camera").transform(); }

CameraMovement& CourseTest::mover() { return *Object("Main Camera").GetComponent<CameraMovement>(); }

// Compares the whole path with each root, then splits at the first slash: "Canvas/Win" looks for
// "Win" under the root "Canvas". If that root lacks the child, the search goes on to later roots
// of the same name. A miss throws, so callers need no null check.
engine::GameObject& CourseTest::Object(const std::string& path) {
    for (const auto& root : harness.engine().sceneRoots()) {
        if (root->name == path) return *root;
        const auto slash = path.find('/');
        if (slash != std::string::npos && root->name == path.substr(0, slash))
            if (engine::GameObject* found = root->FindChild(path.substr(slash + 1))) return *found;
    }
    throw std::runtime_error("no object '" + path + "' in the scene");
}

// The spawned level carries the "(Clone)" suffix, so its objects are not found under the plain
// name "Level 1".
engine::GameObject& CourseTest::LevelObject(const std::string& name) {
    return Object("LevelSpawner/Level 1(Clone)/" + name);
}

// Tests compare the result by pointer, so they rely on the loader handing back the same object the
// scene uses. An asset of another type gives null.
std::shared_ptr<render::Material> CourseTest::Material(const std::string& name) {
    return std::dynamic_pointer_cast<render::Material>(
        harness.engine().resources().LoadAsset(typeid(render::Material), "materials/" + name));
}

std::shared_ptr<render::Material> CourseTest::BallMaterial() {
    return Object("Ball/Visible").GetComponent<render::MeshRenderer>()->sharedMaterial();
}

// Tag, layer and position are set before the collider is added, so the trigger never exists with
// default values. A null material leaves the object without a renderer.
engine::GameObject& CourseTest::Spawn(const std::string& name, const std::string& tag, engine::Vector3 position,
                                      std::shared_ptr<render::Material> material) {
    engine::GameObject& object = engine::GameObject::Create(name);
    object.tag = tag;
    object.layer = engine::Layers::kIgnoreRaycast;
    object.transform().SetPosition(position);
    if (material) object.AddComponent<render::MeshRenderer>().SetSharedMaterial(std::move(material));
    object.AddComponent<physics::BoxCollider>().SetTrigger(true);
    return object;
}

engine::Vector2 CourseTest::ScreenOf(engine::Vector3 world) {
    const engine::Vector3 screen = render::Camera::main()->WorldToScreenPoint(world);
    return {screen.x, screen.y};
}

// Reverses ScreenOf for points on a surface the ray can hit. It throws when the ray meets nothing,
// so a returned point is always a real hit.
engine::Vector3 CourseTest::HitUnder(engine::Vector2 screen) {
    physics::RaycastHit hit;
    if (!physics::Physics::Raycast(render::Camera::main()->ScreenPointToRay({screen, 0.0f}), hit))
        throw std::runtime_error("nothing under the screen point");
    return hit.point;
}

// Counts lines, not occurrences, so a line that holds the text twice adds one. An empty text
// matches every error line.
int CourseTest::ErrorsContaining(const std::string& text) {
    int count = 0;
    for (const auto& line : harness.log().lines())
        if (line.error && line.text.find(text) != std::string::npos) ++count;
    return count;
}

}  // namespace zen::test
