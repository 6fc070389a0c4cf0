/*
 * Checks how colliders and bodies enter and leave a physics world: built from scene text, copied
 * from a live object, and present before a world exists or after it has gone. Ray casts and the
 * collider count show which colliders have joined. The fixture's tests use the harness's world,
 * while the last test makes and ends a world of its own around a scene that is already loaded.
 */
#include <gtest/gtest.h>

#include "platform/engine/Lifetime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/SphereCollider.h"
#include "tests/physics/PhysicsFixture.h"
#include "tests/support/TempFolder.h"

namespace zen::test {
namespace {

using engine::GameObject;
using engine::Vector3;
using physics::BoxCollider;
using physics::Physics;
using physics::PhysicsWorld;
using physics::RaycastHit;
using physics::Rigidbody;
using physics::SphereCollider;

// The track's top face is at y = -0.1 + 0.2 / 2 = 0. The ball spans y = 0.25 to 0.75 above it, so
// a ray from above meets the ball first unless its layer is left out.
constexpr const char* kScene = R"({"objects": [
    {"name": "Track", "components": [{"type": "BoxCollider", "center": [0, -0.1, 19], "size": [4, 0.2, 40]}]},
    {"name": "Ball", "layer": 2, "transform": {"position": [0, 0.5, 0]}, "components": [
        {"type": "Rigidbody", "mass": 3, "useGravity": false, "isKinematic": true},
        {"type": "SphereCollider", "isTrigger": true, "radius": 0.25}]}
]})";

const engine::Ray kDownAtBall{{0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}};

class PhysicsContentTest : public PhysicsFixture {};

TEST_F(PhysicsContentTest, SceneContentSetsEveryFieldAndTheCollidersJoin) {
    harness.LoadSceneText(kScene);
    const GameObject& track = *GameObject::Find("Track");
    const GameObject& ball = *GameObject::Find("Ball");
    const auto& box = *track.GetComponent<BoxCollider>();
    EXPECT_EQ(box.size(), Vector3(4.0f, 0.2f, 40.0f));
    EXPECT_EQ(box.center(), Vector3(0.0f, -0.1f, 19.0f));
    EXPECT_FALSE(box.isTrigger());
    const auto& body = *ball.GetComponent<Rigidbody>();
    EXPECT_EQ(body.mass(), 3.0f);
    EXPECT_FALSE(body.useGravity());
    EXPECT_TRUE(body.isKinematic());
    const auto& sphere = *ball.GetComponent<SphereCollider>();
    EXPECT_TRUE(sphere.isTrigger());
    EXPECT_EQ(sphere.radius(), 0.25f);
    // A collider finds the body on its own object; the track has none, so its pointer stays null.
    EXPECT_EQ(sphere.attachedRigidbody(), &body);
    EXPECT_EQ(box.attachedRigidbody(), nullptr);
    EXPECT_EQ(world.colliderCount(), 2u);

    // The ball is on "Ignore Raycast": the ray goes on to the track's top face.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kDownAtBall, hit));
    EXPECT_EQ(hit.collider, &box);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
}

TEST_F(PhysicsContentTest, ACopyJoinsTheWorldOnItsOwnAndStartsAtRest) {
    // The original gets a velocity so that the copy's zero means something: the kinematic setting
    // is copied, the motion is not.
    GameObject& original = Spawn({.name = "Original", .motion = Motion::Kinematic});
    original.GetComponent<Rigidbody>()->SetVelocity({0.0f, 0.0f, 1.0f});
    GameObject& copy = engine::Instantiate(original, {0.0f, 0.0f, 10.0f}, glm::identity<engine::Quaternion>());
    EXPECT_EQ(world.colliderCount(), 2u);
    EXPECT_TRUE(copy.GetComponent<Rigidbody>()->isKinematic());
    EXPECT_EQ(copy.GetComponent<Rigidbody>()->velocity(), Vector3(0.0f));

    RaycastHit hit;
    // No step has run since the copy was made, so it must be in the world at its new place at
    // once. The original is ten units away and out of this ray's path.
    ASSERT_TRUE(Physics::Raycast({{0.0f, 10.0f, 10.0f}, {0.0f, -1.0f, 0.0f}}, hit));
    EXPECT_EQ(hit.collider, copy.GetComponent<physics::Collider>());
    // The collider leaves the world within this call, with no frame needed, and the one that
    // remains is the original's.
    engine::DestroyImmediate(copy);
    EXPECT_EQ(world.colliderCount(), 1u);
    EXPECT_FALSE(Physics::Raycast({{0.0f, 10.0f, 10.0f}, {0.0f, -1.0f, 0.0f}}, hit));
}

// A bare engine, without the harness and its world: the order in which the world and the scene come
// and go is the point.
TEST(PhysicsWorldLifetimeTest, AWorldTakesInTheSceneItFindsAndCollidersOutliveIt) {
    // No harness does the registration here, and the scene text names these component types, so
    // this has to come before the load.
    physics::RegisterPhysicsComponents();
    // Declared before the engine, so the folder is removed only after the engine has been
    // destroyed.
    const TempFolder data("data");
    engine::EngineConfig config;
    config.dataPath = data.path();
    config.contentPath = data.path();
    engine::Engine engine(config);
    engine.LoadSceneText(kScene, "test scene");
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(kDownAtBall, hit)) << "no world yet";
    {
        // The inner block ends the world while the engine and its scene live on.
        PhysicsWorld world;
        engine.AddModule(&world);
        EXPECT_EQ(PhysicsWorld::current(), &world);
        EXPECT_EQ(world.colliderCount(), 2u);
        EXPECT_TRUE(Physics::Raycast(kDownAtBall, hit));
        for (int frame = 0; frame < 3; ++frame) engine.Tick(Harness::kFrameTime);
    }
    EXPECT_EQ(PhysicsWorld::current(), nullptr);
    // Nothing here removes the module by hand: the world takes itself off the engine's list when
    // it is destroyed.
    EXPECT_TRUE(engine.modules().empty());
    EXPECT_FALSE(GameObject::Find("Track")->GetComponent<BoxCollider>()->inWorld());
    // Ticking, destroying a collider and loading new ones must all work with no world to report
    // to.
    for (int frame = 0; frame < 3; ++frame) engine.Tick(Harness::kFrameTime);
    engine::DestroyImmediate(*GameObject::Find("Ball"));
    engine.LoadSceneText(kScene, "test scene");
    EXPECT_FALSE(Physics::Raycast(kDownAtBall, hit));
}

}  // namespace
}  // namespace zen::test
