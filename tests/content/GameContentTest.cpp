// The level scene and its templates as shipped: every stored level starts cleanly on the right
// template, the steering ray lands on the track, every template can be ridden to its finish, and the
// templates between them use the whole course kit.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ball_course/ColourChanger.h"
#include "ball_course/FallingWall.h"
#include "ball_course/ForceEffector.h"
#include "ball_course/Laser.h"
#include "ball_course/LevelOptimization.h"
#include "ball_course/Player.h"
#include "ball_course/SetLevelStart.h"
#include "ball_course/TeleportMotor.h"
#include "game_flow/GameManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/ComponentTypes.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Lifetime.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/AdvancedText.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/support/Harness.h"

namespace zen::test {
namespace {

using engine::GameObject;
using engine::Prefs;

constexpr int kTemplates = 100;  // the scene's maxLevel
constexpr float kCameraSpeed = 6.0f;
constexpr float kTrackTop = 0.75f;
// What the generated templates animate their hazards with.
constexpr const char* kMotors[] = {"ObstacleMotor", "UpdownMoveObstacle", "RotatorCube",   "LeftMover",   "RightMover",
                                   "CirculatMover", "ScalingObstacle",    "FallingWall",   "ForceEffector"};
const std::set<std::string> kBallColours{"materials/Blue", "materials/Green", "materials/Red", "materials/Purple"};

/// Whether the object carries a component of the type named so in content.
bool Has(const GameObject& object, std::string_view type) {
    return std::any_of(object.components().begin(), object.components().end(),
                       [&](const auto& c) { return engine::ComponentTypes::NameOf(*c) == type; });
}

bool HasMotor(const GameObject& object) {
    return std::any_of(std::begin(kMotors), std::end(kMotors), [&](const char* type) { return Has(object, type); });
}

/// Every object of a tree, the root first.
void Walk(const GameObject& object, std::vector<const GameObject*>& out) {
    out.push_back(&object);
    for (const auto& child : object.children()) Walk(*child, out);
}

std::string Text(const std::string& path) {
    const GameObject* object = GameObject::Find(path);
    return object && object->GetComponent<ui::Text>() ? object->GetComponent<ui::Text>()->text
                                                      : "<missing " + path + ">";
}

// The stored level decides the template (the last one for every level past it) and the texts.
class StoredLevelTest : public ::testing::TestWithParam<int> {
protected:
    void Load() {
        Prefs::SetInt("LastLevel", GetParam());
        harness.LoadScene("Game");
        harness.RunFrames(1);
    }

    Harness harness{ContentSource::Real};
};

TEST_P(StoredLevelTest, StartsOnItsTemplateReadyToSteer) {
    const int level = GetParam();
    Load();
    harness.RunSeconds(3.0);
    EXPECT_EQ(harness.Errors(), std::vector<std::string>{});

    const GameObject* spawner = GameObject::Find("LevelSpawner");
    ASSERT_NE(spawner, nullptr);
    ASSERT_EQ(spawner->children().size(), 1u);
    EXPECT_EQ(spawner->children()[0]->name, "Level " + std::to_string(std::min(level, kTemplates)) + "(Clone)");
    const GameObject* startText = GameObject::Find("Start Text");
    ASSERT_NE(startText, nullptr);
    ASSERT_NE(startText->GetComponent<render::AdvancedText>(), nullptr);
    EXPECT_EQ(startText->GetComponent<render::AdvancedText>()->text, "stage " + std::to_string(level));
    EXPECT_EQ(Text("Canvas/GamePanel/CurrentLevel/Number"), std::to_string(level));
    EXPECT_EQ(Text("Canvas/GamePanel/NextLevel/Number"), std::to_string(level + 1));
    EXPECT_TRUE(GameObject::Find("Canvas/PreGamePanel/Play") != nullptr) << "the start screen is not shown";

    // A finger anywhere on the lower part of the screen steers by a point on the track's surface:
    // coins, gates, obstacles and the ball are all skipped by the steering ray.
    const render::Camera* camera = render::Camera::main();
    ASSERT_NE(camera, nullptr);
    for (float fx : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
        for (float fy : {0.05f, 0.2f, 0.35f, 0.5f}) {
            const engine::Vector3 screen{fx * float(engine::Screen::width()), fy * float(engine::Screen::height()),
                                         0.0f};
            physics::RaycastHit hit;
            ASSERT_TRUE(physics::Physics::Raycast(camera->ScreenPointToRay(screen), hit, 30.0f))
                << "nothing under the finger at " << fx << ", " << fy;
            EXPECT_EQ(hit.collider->gameObject().tag, "Path") << hit.collider->gameObject().path();
            EXPECT_NEAR(hit.point.y, 0.75f, 0.06f) << hit.collider->gameObject().path();
        }
    }
}

// With no finger on the screen the camera line pushes the ball down the middle; in ghost mode the
// obstacles on the way are smashed, so the ride ends at the finish and the next level is stored.
TEST_P(StoredLevelTest, AGhostBallPushedDownTheMiddleWinsTheLevel) {
    const int level = GetParam();
    Load();
    harness.Click("Canvas/PreGamePanel/Play");
    harness.RunFrames(1);
    ASSERT_TRUE(GameManager::instance && GameManager::instance->gameIsRunning);
    GameManager::instance->player->ghostMode = true;
    const GameObject* finish = GameObject::Find("LevelSpawner/Level " + std::to_string(std::min(level, kTemplates)) +
                                                "(Clone)/Finish");
    ASSERT_NE(finish, nullptr);
    // The camera's ride to the finish, and the time the win takes after it.
    const double ride = finish->transform().position().z / kCameraSpeed + 15.0;
    EXPECT_TRUE(harness.RunUntil([level] { return Prefs::GetInt("LastLevel") == level + 1; }, ride))
        << "the ball never won level " << level;
    EXPECT_EQ(harness.Errors(), std::vector<std::string>{});
}

// Every hand-made template and the first generated one, samples along the difficulty curve, the last
// template and a level past it.
INSTANTIATE_TEST_SUITE_P(Content, StoredLevelTest,
                         ::testing::Values(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 25, 50, 75, kTemplates, kTemplates + 1),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return "Level" + std::to_string(param.param);
                         });

// Every control of the scene, on open panels and closed ones alike, calls an operation that exists
// on the object it names; a typo would otherwise surface only when a player presses it.
TEST(GameSceneTest, EveryControlCallsAnOperationThatExists) {
    Harness harness{ContentSource::Real};
    harness.LoadScene("Game");
    harness.RunFrames(1);
    std::vector<const GameObject*> objects;
    for (const auto& root : harness.engine().sceneRoots()) Walk(*root, objects);
    int bindings = 0;
    for (const GameObject* object : objects) {
        const auto* button = object->GetComponent<ui::Button>();
        if (!button) continue;
        for (const ui::OperationBinding& binding : button->onClick) {
            ++bindings;
            EXPECT_EQ(binding.Problem(nullptr), std::nullopt) << object->path() << ": " << binding.Describe();
        }
    }
    EXPECT_GE(bindings, 20) << "the Play, continue, give-up, shop and sound controls";
    EXPECT_EQ(harness.Errors(), std::vector<std::string>{});
}

// What the templates are made of, read from the files without playing them.
class LevelTemplatesTest : public ::testing::Test {
protected:
    [[nodiscard]] const GameObject& Template(int number) {
        const engine::Prefab prefab =
            harness.engine().resources().LoadPrefab("LevelPrefabs/Level " + std::to_string(number));
        return *prefab.root();
    }

    Harness harness{ContentSource::Real};
};

TEST_F(LevelTemplatesTest, EachHasItsFinishAndStartTextAndKeepsTheSteeringRayOnTheTrack) {
    for (int number = 1; number <= kTemplates; ++number) {
        SCOPED_TRACE("Level " + std::to_string(number));
        std::vector<const GameObject*> objects;
        Walk(Template(number), objects);
        const auto named = [&](const std::string& name) {
            return std::count_if(objects.begin(), objects.end(), [&](const GameObject* o) { return o->name == name; });
        };
        ASSERT_EQ(named("Finish"), 1);
        ASSERT_EQ(named("Start Text"), 1);
        for (const GameObject* object : objects) {
            const auto* collider = object->GetComponent<physics::Collider>();
            if (object->name == "Finish") {
                EXPECT_EQ(object->tag, "Finish");
                ASSERT_NE(collider, nullptr);
                EXPECT_TRUE(collider->isTrigger());
            }
            if (object->name == "Start Text") {
                EXPECT_NE(object->GetComponent<render::AdvancedText>(), nullptr);
            }
            if (collider && object->tag != "Path") {
                EXPECT_EQ(object->layer, engine::Layers::kIgnoreRaycast)
                    << object->path() << " would catch the steering ray";
            }
            if (const auto* teleport = object->GetComponent<TeleportMotor>()) {
                ASSERT_TRUE(teleport->teleportFinalPosition) << object->path();
                EXPECT_GT(teleport->teleportFinalPosition->transform().position().z,
                          object->transform().position().z + 8.0f)
                    << object->path() << ": the exit must lie ahead of where the camera is when the ball comes out";
            }
        }
    }
}

TEST_F(LevelTemplatesTest, BetweenThemUseEveryMarkerAndColouredObjectsInSeveralColours) {
    std::set<std::string> components;
    std::map<std::string, std::set<const render::Material*>> coloursByTag;
    int withStartColour = 0;
    float lastFinish = 0.0f;
    for (int number = 1; number <= kTemplates; ++number) {
        const GameObject& root = Template(number);
        if (root.GetComponent<SetLevelStart>()) ++withStartColour;
        std::vector<const GameObject*> objects;
        Walk(root, objects);
        for (const GameObject* object : objects) {
            for (const auto& component : object->components())
                components.insert(engine::ComponentTypes::NameOf(*component));
            if (const auto* renderer = object->GetComponent<render::MeshRenderer>())
                coloursByTag[object->tag].insert(renderer->sharedMaterial().get());
            if (object->name == "Finish") {
                EXPECT_GT(object->transform().position().z, lastFinish)
                    << "Level " << number << " is not longer than the one before";
                lastFinish = object->transform().position().z;
            }
        }
    }
    for (const char* marker : {"Finish", "CheckPoint", "ColourChanger", "TeleportMotor", "TeleportFinalPositionHolder",
                               "CoinMagnet", "CoinHolderRotator", "Obstacle", "SetLevelStart", "BoxMover", "Laser"})
        EXPECT_TRUE(components.contains(marker)) << "no template uses " << marker;
    for (const char* motor : kMotors) EXPECT_TRUE(components.contains(motor)) << "no template uses " << motor;
    EXPECT_GE(coloursByTag["PassThrough"].size(), 3u);
    EXPECT_GE(coloursByTag["Obstacle"].size(), 3u);
    EXPECT_EQ(coloursByTag["Coin"].size(), 1u) << "coins should all look alike";
    // The last template is replayed at every level past it, where the level number alone would give
    // another start colour; it names its own.
    EXPECT_NE(Template(kTemplates).GetComponent<SetLevelStart>(), nullptr);
    EXPECT_GE(withStartColour, 1);
}

// The contact rule and the autoplay bot both judge a hazard by the collider and the renderer of one object:
// every moving thing must carry both, in one of the ball's colours, and a laser's beam must be such a thing.
TEST_F(LevelTemplatesTest, EveryMovingHazardIsDeadlyByItsOwnColliderAndColour) {
    int moving = 0;
    for (int number = 1; number <= kTemplates; ++number) {
        SCOPED_TRACE("Level " + std::to_string(number));
        std::vector<const GameObject*> objects;
        Walk(Template(number), objects);
        for (const GameObject* object : objects) {
            if (const auto* line = object->GetComponent<render::LineRenderer>(); object->GetComponent<Laser>()) {
                ASSERT_NE(line, nullptr) << object->path();
                ASSERT_NE(line->material, nullptr) << object->path();
                const auto beam = std::find_if(object->children().begin(), object->children().end(), [](const auto& c) {
                    return c->template GetComponent<physics::Collider>() && c->template GetComponent<render::MeshRenderer>();
                });
                ASSERT_NE(beam, object->children().end()) << object->path() << ": the beam touches nothing";
                EXPECT_EQ((*beam)->GetComponent<render::MeshRenderer>()->sharedMaterial(), line->material)
                    << object->path() << ": the beam is drawn in another colour than it kills in";
                ++moving;
                continue;
            }
            if (!HasMotor(*object)) continue;
            ++moving;
            EXPECT_NE(object->GetComponent<physics::Collider>(), nullptr) << object->path();
            const auto* renderer = object->GetComponent<render::MeshRenderer>();
            ASSERT_NE(renderer, nullptr) << object->path();
            EXPECT_TRUE(kBallColours.contains(renderer->sharedMaterial()->name))
                << object->path() << " is drawn in " << renderer->sharedMaterial()->name;
            EXPECT_EQ(object->tag, "Obstacle") << object->path() << ": a ghost ball would not smash it";
        }
    }
    EXPECT_GE(moving, 1000) << "the generated templates are made of moving hazards";
}

// Colour is not the only sign: everything the ball passes or crashes on, and every gate, wears a
// material whose symbol is its colour's own shape, one shape per colour.
TEST_F(LevelTemplatesTest, EveryColouredThingAndGateWearsTheSymbolOfItsColourAndNoTwoColoursShareOne) {
    std::map<const render::Texture*, std::set<std::string>> coloursBySymbol;
    const auto colourOf = [](const render::Material& m) {
        const engine::Color c = m.color();
        return std::to_string(c.x) + " " + std::to_string(c.y) + " " + std::to_string(c.z);
    };
    const auto wears = [&](const render::Material& material, const std::string& path) {
        ASSERT_NE(material.symbol, nullptr) << path << " wears " << material.name << ", which has no symbol";
        coloursBySymbol[material.symbol.get()].insert(colourOf(material));
    };
    for (int number = 1; number <= kTemplates; ++number) {
        SCOPED_TRACE("Level " + std::to_string(number));
        std::vector<const GameObject*> objects;
        Walk(Template(number), objects);
        for (const GameObject* object : objects) {
            const auto* renderer = object->GetComponent<render::MeshRenderer>();
            if (renderer && (object->tag == "Obstacle" || object->tag == "PassThrough"))
                wears(*renderer->sharedMaterial(), object->path());
            const auto* gate = object->GetComponent<ColourChanger>();
            if (!gate) continue;
            ASSERT_NE(gate->ballColor, nullptr) << object->path();
            wears(*gate->ballColor, object->path());
            // The posts take the gate's colour when it starts; the curtain across the track keeps its own.
            const auto curtain = std::find_if(object->children().begin(), object->children().end(),
                                              [](const auto& c) { return c->name == "Curtain"; });
            ASSERT_NE(curtain, object->children().end()) << object->path();
            const auto* across = (*curtain)->GetComponent<render::MeshRenderer>();
            ASSERT_NE(across, nullptr) << object->path();
            EXPECT_EQ(across->sharedMaterial()->symbol, gate->ballColor->symbol)
                << object->path() << ": the curtain across the track does not show the gate's symbol";
        }
    }
    std::set<std::string> colours;
    for (const auto& [symbol, its] : coloursBySymbol) {
        EXPECT_EQ(its.size(), 1u) << symbol->name << " marks several colours";
        colours.insert(its.begin(), its.end());
    }
    EXPECT_EQ(colours.size(), coloursBySymbol.size()) << "a colour wears several symbols";
    EXPECT_EQ(coloursBySymbol.size(), kBallColours.size());
}

// A long level would run every motor of its whole course every frame: whatever moves stands on a platform
// that the level switches off while it is far from the camera.
TEST_F(LevelTemplatesTest, EveryMovingThingIsOnAPlatformTheLevelSwitchesOffFarAway) {
    const auto moves = [](const GameObject& object) {
        return HasMotor(object) || Has(object, "Laser") || Has(object, "CoinHolderRotator");
    };
    const auto onPlatform = [](const GameObject& object) {
        for (const GameObject* o = &object; o; o = o->parent())
            if (o->tag == "Platform") return true;
        return false;
    };
    for (int number = 1; number <= kTemplates; ++number) {
        const GameObject& root = Template(number);
        EXPECT_NE(root.GetComponent<LevelOptimization>(), nullptr) << "Level " << number;
        std::vector<const GameObject*> objects;
        Walk(root, objects);
        for (const GameObject* object : objects)
            EXPECT_TRUE(!moves(*object) || onPlatform(*object)) << "Level " << number << ": " << object->path();
    }

    // At the start of the longest level, the platforms near the camera run and the far ones wait.
    Prefs::SetInt("LastLevel", kTemplates);
    harness.LoadScene("Game");
    harness.RunFrames(2);
    const auto* optimization = engine::FindObjectOfType<LevelOptimization>();
    ASSERT_NE(optimization, nullptr);
    ASSERT_NE(optimization->viewpoint.get(), nullptr);
    int near = 0, far = 0;
    for (const auto& platform : optimization->listOfPlatforms) {
        const float distance =
            glm::distance(optimization->viewpoint->transform().position(), platform->transform().position());
        EXPECT_EQ(platform->activeSelf(), distance <= optimization->drawDistance) << platform->path();
        ++(distance <= optimization->drawDistance ? near : far);
    }
    EXPECT_GT(near, 0);
    EXPECT_GT(far, near) << "most of a long course waits";
}

// Walls drop and blocks are pushed by the physics; the generator keeps clear only the floor under a wall and
// a short slide in front of a pusher. With every trigger let go at once, each must come to rest there.
TEST_F(LevelTemplatesTest, FallingWallsAndPushersComeToRestWhereTheCourseKeptRoomForThem) {
    const auto uses = [&](int number, const char* type) {
        std::vector<const GameObject*> objects;
        Walk(Template(number), objects);
        return std::any_of(objects.begin(), objects.end(), [&](const GameObject* o) { return Has(*o, type); });
    };
    int level = kTemplates + 1;
    for (int number = 1; number <= kTemplates && level > kTemplates; ++number)
        if (uses(number, "FallingWall") && uses(number, "ForceEffector")) level = number;
    ASSERT_LE(level, kTemplates) << "no template has both a falling wall and a pusher";
    SCOPED_TRACE("Level " + std::to_string(level));
    Prefs::SetInt("LastLevel", level);
    harness.LoadScene("Game");
    harness.RunFrames(1);
    // Every platform switched on, however far from the camera, so that all of them fall and slide.
    auto* optimization = engine::FindObjectOfType<LevelOptimization>();
    ASSERT_NE(optimization, nullptr);
    optimization->drawDistance = 1e5f;
    harness.RunFrames(1);
    const GameObject* spawner = GameObject::Find("LevelSpawner");
    ASSERT_NE(spawner, nullptr);
    std::vector<const GameObject*> objects;
    Walk(*spawner, objects);
    struct Start {
        GameObject* object;
        engine::Vector3 position;
    };
    std::vector<Start> walls, pushers;
    for (const GameObject* found : objects) {
        auto* object = const_cast<GameObject*>(found);
        if (auto* wall = object->GetComponent<FallingWall>()) {
            wall->distanceToCheck = 1e5f;
            walls.push_back({object, object->transform().position()});
        }
        if (auto* pusher = object->GetComponent<ForceEffector>()) {
            pusher->maxDistancetoPlayer = 1e5f;
            pushers.push_back({object, object->transform().position()});
        }
    }
    harness.RunSeconds(5.0);
    const auto bottom = [](const GameObject& o) {
        return o.transform().position().y - o.transform().localScale().y / 2;
    };
    for (const Start& wall : walls) {
        const engine::Vector3 now = wall.object->transform().position();
        EXPECT_NEAR(bottom(*wall.object), kTrackTop, 0.05f) << wall.object->path() << " is not resting on the floor";
        EXPECT_NEAR(now.x, wall.position.x, 0.05f) << wall.object->path();
        EXPECT_NEAR(now.z, wall.position.z, 0.05f) << wall.object->path();
    }
    for (const Start& pusher : pushers) {
        const auto* effector = pusher.object->GetComponent<ForceEffector>();
        const float pushSpeed = effector->forceSpeed / pusher.object->GetComponent<physics::Rigidbody>()->mass();
        const engine::Vector3 now = pusher.object->transform().position();
        EXPECT_FALSE(effector->canMove) << pusher.object->path() << " was never pushed";
        EXPECT_GT(pusher.position.z - now.z, 0.2f) << pusher.object->path() << " did not slide towards the ball";
        EXPECT_LE(pusher.position.z - now.z, 3.0f * pushSpeed + 2.0f)
            << pusher.object->path() << " slid further than the course keeps clear";
        EXPECT_NEAR(now.x, pusher.position.x, 0.1f) << pusher.object->path();
        EXPECT_NEAR(bottom(*pusher.object), kTrackTop, 0.05f) << pusher.object->path() << " tipped or sank";
    }
    EXPECT_FALSE(walls.empty());
    EXPECT_FALSE(pushers.empty());
    EXPECT_EQ(harness.Errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace zen::test
