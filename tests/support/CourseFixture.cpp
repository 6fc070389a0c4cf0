/*
 * Assembles a level scene as JSON text, loads it into the harness and hands tests the live
 * objects. CourseObject collects the JSON of one object; LoadCourse puts such pieces into the
 * level prefab beside a finish and loads the scene around it, after which StartRun starts the
 * game. The accessors look their objects up on each call, so they need a loaded scene. Spawn
 * bypasses the JSON and adds an object to the running scene.
 */
#include "tests/support/CourseFixture.h"

#include <cstdio>
#include <stdexcept>

#include "platform/engine/Resources.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/LevelSceneContent.h"

namespace zen::test {
namespace {

// %g keeps six significant digits and drops trailing zeros: 400 is written as 400, 0.5 as 0.5 and
// 1234.567 as 1234.57.
std::string Vec(engine::Vector3 v) {
    char text[96];
    std::snprintf(text, sizeof text, "[%g, %g, %g]", v.x, v.y, v.z);
    return text;
}

std::string GameManagerJson() {
    std::string skins;
    for (int i = 0; i < 6; ++i)
        skins += std::string(i ? "," : "") + R"({"coins": 0, "playerSkinMesh": "meshes/Sphere"})";
    return R"({"name": "GameManager", "components": [{"type": "GameManager", )" + GameManagerLinksJson() +
           R"(, "coinsToPlay": 10, "watchAdCoins": 10, "playerSkins": [)" + skins + R"(],
        "trackMatTextures": ["textures/Track"], "player": "Ball", "lastCheckPosition": [0, 0.5, 0]}]})";
}

// The helpers' pieces carry no outer commas, so each separator stands here; a piece added to the
// scene has to bring its own.
std::string SceneJson() {
    return R"({"objects": [
      {"name": "Configure", "components": [{"type": "Configure"}]},
      )" + CameraJson(true) +
           R"(,
      {"name": "Ground", "tag": "Path", "transform": {"position": [0, -0.5, 500], "scale": [200, 1, 1200]},
       "components": [{"type": "BoxCollider"}]},
      )" + LinkedObjectsJson() +
           R"(,
      {"name": "Shop", "components": [{"type": "SkinsChanger"}]},
      )" + CanvasJson() +
           ",\n" + BallJson({"Trail0", "Trail1", "Trail2", "Trail3"}) + ",\n" + GameManagerJson() + "]}";
}

}  // namespace

// The tolerance holds per axis, not for the distance: with 0.1, a point off by 0.09 on all three
// axes passes although it lies about 0.16 away.
void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

CourseObject::CourseObject(std::string name, std::string tag, engine::Vector3 position)
    : name_(std::move(name)), tag_(std::move(tag)), position_(position) {}

CourseObject& CourseObject::Coloured(const std::string& material) {
    return With(R"({"type": "MeshFilter", "mesh": "meshes/Cube"}, {"type": "MeshRenderer", "material": "materials/)" +
                material + R"("})");
}

// The leading comma is right even for the first call, because Json() puts the BoxCollider before
// these components. `component` may therefore also be several objects joined by commas, as
// Coloured passes it.
CourseObject& CourseObject::With(const std::string& component) {
    components_ += ", " + component;
    return *this;
}

CourseObject& CourseObject::Child(const std::string& child) {
    // Unlike the components, the children have no fixed first entry, so the comma goes only
    // between two of them.
    children_ += (children_.empty() ? "" : ", ") + child;
    return *this;
}

CourseObject& CourseObject::Size(engine::Vector3 size) {
    size_ = size;
    return *this;
}

// Name, tag and the added pieces go in unescaped, so a quote or backslash in a name would break
// the JSON.
std::string CourseObject::Json() const {
    std::string json = R"({"name": ")" + name_ + R"(", "tag": ")" + tag_ +
                       R"(", "layer": "Ignore Raycast", "transform": {"position": )" + Vec(position_) +
                       R"(}, "components": [{"type": "BoxCollider", "isTrigger": true, "size": )" + Vec(size_) + "}" +
                       components_ + "]";
    if (!children_.empty()) json += R"(, "children": [)" + children_ + "]";
    return json + "}";
}

CourseTest::CourseTest() { WriteLevelAssets(harness); }

// `level` is empty or a list of child objects joined by commas, such as two Json() results with ",
// " between them. The prefab file has to be written before the scene is loaded, and the frame run
// at the end lets the scene's start-up happen before a test touches its objects.
void CourseTest::LoadCourse(const std::string& level) {
    const std::string finish =
        CourseObject("Finish", "Finish", {0.0f, 0.5f, 400.0f}).With(R"({"type": "Finish"})").Size({20, 4, 1}).Json();
    harness.WriteContent("levels/LevelPrefabs/Level 1.json",
                         R"({"name": "Level 1", "children": [)" + finish +
                             R"(, {"name": "Start Text", "components": [{"type": "TextMesh"}]})" +
                             (level.empty() ? "" : ", " + level) + "]}");
    harness.LoadSceneText(SceneJson());
    harness.RunFrames(1);
}

void CourseTest::StartRun() {
    game().StartGame();
    harness.RunFrames(1);
}

GameManager& CourseTest::game() {
    // Fails the test with a message when no scene has been loaded, instead of dereferencing null.
    if (!GameManager::instance) throw std::runtime_error("the level scene has no game flow controller");
    return *GameManager::instance;
}

Player& CourseTest::player() { return *Object("Ball").GetComponent<Player>(); }

engine::Transform& CourseTest::ball() { return Object("Ball").transform(); }

engine::Transform& CourseTest::camera() { return Object("Main Camera").transform(); }

CameraMovement& CourseTest::mover() { return *Object("Main Camera").GetComponent<CameraMovement>(); }

engine::GameObject& CourseTest::Object(const std::string& path) { return harness.Object(path); }

engine::GameObject& CourseTest::LevelObject(const std::string& name) {
    // The level is reached as the spawned copy, hence the "(Clone)" after the prefab's name.
    return Object("LevelSpawner/Level 1(Clone)/" + name);
}

std::shared_ptr<render::Material> CourseTest::Material(const std::string& name) {
    // The asset comes back under a general type; the cast gives null if it is not a Material.
    return std::dynamic_pointer_cast<render::Material>(
        harness.engine().resources().LoadAsset(typeid(render::Material), "materials/" + name));
}

std::shared_ptr<render::Material> CourseTest::BallMaterial() {
    return Object("Ball/Visible").GetComponent<render::MeshRenderer>()->sharedMaterial();
}

// Gives the object the same layer and trigger box as CourseObject::Json(). A null `material`
// leaves it without a renderer, so it can be touched but has no look of its own.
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

// Goes the opposite way to ScreenOf, but ends on whatever collider the ray meets. It throws on a
// miss, so hit.point is read only after a hit.
engine::Vector3 CourseTest::HitUnder(engine::Vector2 screen) {
    physics::RaycastHit hit;
    if (!physics::Physics::Raycast(render::Camera::main()->ScreenPointToRay({screen, 0.0f}), hit))
        throw std::runtime_error("nothing under the screen point");
    return hit.point;
}

// Counts messages, not occurrences: an error that holds the text twice adds one, and an empty text
// matches every error.
int CourseTest::ErrorsContaining(const std::string& text) {
    int count = 0;
    for (const std::string& error : harness.Errors())
        if (error.find(text) != std::string::npos) ++count;
    return count;
}

}  // namespace zen::test
