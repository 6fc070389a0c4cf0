/*
 * Casts rays at colliders and checks which one is reported, at what point and distance and with
 * what normal. A test spawns objects through the fixture, queries the world with the static
 * Physics::Raycast and compares the RaycastHit that it fills. Properties set on a collider show in
 * the very next ray, whereas a changed transform shows only after the harness has run frames, so
 * the tests that move, turn or scale an object run some before they look again. The parameterized
 * suites reuse the same base for tables of shapes and of motion kinds.
 */
#include <gtest/gtest.h>

#include "platform/engine/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "tests/physics/PhysicsFixture.h"

namespace zen::test {
namespace {

using engine::GameObject;
using engine::Ray;
using engine::Vector3;
using physics::Physics;
using physics::RaycastHit;
using physics::ShapeKind;

constexpr float kTolerance = 1e-3f;

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

class RaycastTest : public PhysicsFixture {};

TEST_F(RaycastTest, HitsAPlaneOnlyWithinTheMaximumDistance) {
    GameObject& plane = Spawn({.name = "Plane", .size = {100.0f, 0.1f, 100.0f}});
    const Ray down{{3.0f, 50.0f, -4.0f}, {0.0f, -1.0f, 0.0f}};
    RaycastHit hit;
    // No real hit has a negative distance, so a miss that wrote to the hit would show.
    hit.distance = -1.0f;

    // The plane is 0.1 thick, so its top face is at y = 0.05 and the ray from y = 50 meets it
    // after 49.95: beyond a limit of 30, within one of 55.
    EXPECT_FALSE(Physics::Raycast(down, hit, 30.0f));
    EXPECT_EQ(hit.distance, -1.0f) << "a miss leaves the hit as it was";
    ASSERT_TRUE(Physics::Raycast(down, hit, 55.0f));
    ExpectNear(hit.point, {3.0f, 0.05f, -4.0f});
    ExpectNear(hit.normal, {0.0f, 1.0f, 0.0f});
    EXPECT_NEAR(hit.distance, 49.95f, kTolerance);
    EXPECT_EQ(hit.collider, &ColliderOf(plane));

    // A fresh hit, so that the distance checked below cannot be left over from the cast before.
    // Without a limit the ray has to reach at least as far.
    RaycastHit endless;
    ASSERT_TRUE(Physics::Raycast(down, endless));
    EXPECT_NEAR(endless.distance, 49.95f, kTolerance);
}

TEST_F(RaycastTest, ReturnsTheNearestOfTwoHitsWhicheverJoinedFirst) {
    GameObject& far = Spawn({.name = "Far", .position = {0.0f, 0.0f, 20.0f}});
    GameObject& near = Spawn({.name = "Near", .position = {0.0f, 0.0f, 10.0f}});
    RaycastHit hit;
    // The ray from the origin meets Near, which joined last, at its front face at z = 10 - 0.5 =
    // 9.5. The ray coming back from z = 30 meets Far, which joined first. A query that went by
    // order of joining would fail one of the two.
    ASSERT_TRUE(Physics::Raycast({{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}, hit));
    EXPECT_EQ(hit.collider, &ColliderOf(near));
    EXPECT_NEAR(hit.distance, 9.5f, kTolerance);
    ASSERT_TRUE(Physics::Raycast({{0.0f, 0.0f, 30.0f}, {0.0f, 0.0f, -1.0f}}, hit));
    EXPECT_EQ(hit.collider, &ColliderOf(far));
    ExpectNear(hit.normal, {0.0f, 0.0f, 1.0f});
}

TEST_F(RaycastTest, SkipsObjectsOnLayersOutsideTheMaskAndHitsTriggers) {
    // This is a layer's index, not a mask: the mask's bit for it is 1 << 4.
    constexpr int kWater = 4;
    GameObject& ignored = Spawn({.name = "Ignored", .position = {0.0f, 6.0f, 0.0f}, .size = {10.0f, 0.1f, 10.0f}});
    ignored.layer = engine::Layers::kIgnoreRaycast;
    GameObject& water =
        Spawn({.name = "Water", .position = {0.0f, 3.0f, 0.0f}, .size = {10.0f, 0.1f, 10.0f}, .trigger = true});
    water.layer = kWater;
    Spawn({.name = "Ground", .size = {10.0f, 0.1f, 10.0f}});

    // The three slabs lie above each other, at y = 6, 3 and 0, so the ray reports the highest one
    // its mask lets through. The default mask passes over Ignored, taking out bit 4 passes over
    // Water as well, and a mask with all bits set stops at Ignored. Water is a trigger, so the
    // first case also shows that triggers are hit.
    const struct {
        unsigned mask;
        const char* expected;
    } cases[] = {
        {engine::Layers::kDefaultRaycastMask, "Water"},
        {engine::Layers::kDefaultRaycastMask & ~(1u << kWater), "Ground"},
        {~0u, "Ignored"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        RaycastHit hit;
        // A miss has to end the test here, because the next line follows the collider pointer.
        ASSERT_TRUE(Physics::Raycast(Down(0.0f, 0.0f), hit, 100.0f, c.mask));
        EXPECT_EQ(hit.collider->gameObject().name, c.expected);
    }
}

// Only x and z of the two points aim the rays. The y of hitAt is the surface height expected
// there, and the y of missAt is not read.
struct ShapeCase {
    const char* name;
    Part part;
    Vector3 hitAt;   ///< where a ray straight down meets the shape
    Vector3 missAt;  ///< a point just outside it, seen from above
};

class ShapeTest : public RaycastTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeTest, ShapesFollowTheObjectsScaleRotationAndTheirCentre) {
    const ShapeCase& c = GetParam();
    Spawn(c.part);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Down(c.hitAt.x, c.hitAt.z), hit));
    ExpectNear(hit.point, c.hitAt);
    EXPECT_FALSE(Physics::Raycast(Down(c.missAt.x, c.missAt.z), hit));
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeTest,
    ::testing::Values(ShapeCase{"ScaledBox", {.scale = {2.0f, 1.0f, 1.0f}}, {0.9f, 0.5f, 0.0f}, {1.1f, 0.0f, 0.0f}},
                      ShapeCase{"SphereTakesTheLargestScale",
                                {.scale = {1.0f, 3.0f, 1.0f}, .shape = ShapeKind::Sphere},
                                {1.2f, 0.9f, 0.0f},
                                {1.6f, 0.0f, 0.0f}},
                      ShapeCase{"RotatedBox",
                                {.euler = {0.0f, 90.0f, 0.0f}, .size = {4.0f, 1.0f, 0.2f}},
                                {0.0f, 0.5f, 1.9f},
                                {1.5f, 0.0f, 0.0f}},
                      ShapeCase{"CentreOffset", {.center = {0.0f, 0.0f, 2.0f}}, {0.0f, 0.5f, 2.4f}, {0.0f, 0.0f, 0.0f}},
                      ShapeCase{"ScaledCentreOffset",
                                {.scale = {1.0f, 1.0f, 2.0f}, .center = {0.0f, 0.0f, 2.0f}},
                                {0.0f, 0.5f, 4.9f},
                                {0.0f, 0.0f, 2.9f}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(RaycastTest, AChildColliderTakesItsParentsPoseAndScale) {
    GameObject& parent = GameObject::Create("Parent");
    parent.transform().SetPosition({5.0f, 0.0f, 0.0f});
    parent.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    parent.transform().SetLocalScale(Vector3(2.0f));
    GameObject& child = Spawn({.name = "Child"});
    // With false the child's local values count as relative to the parent, so it takes on the
    // scale of 2. If it kept its world size instead, the box would end 0.5 from its centre and the
    // ray at 0.9 would miss.
    child.transform().SetParent(&parent.transform(), false);
    child.transform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    harness.RunFrames(2);  // a step pushes the new pose

    // The position is read back, so the test does not depend on which way a positive turn about y
    // goes.
    const Vector3 at = child.transform().position();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Down(at.x + 0.9f, at.z), hit));
    ExpectNear(hit.point, {at.x + 0.9f, 1.0f, at.z});  // a unit box doubled
    EXPECT_FALSE(Physics::Raycast(Down(at.x + 1.1f, at.z), hit));
}

TEST_F(RaycastTest, ShapePropertiesSetByCodeTakeEffectAtOnce) {
    GameObject& box = Spawn({.name = "Box"});
    GameObject& ball = Spawn({.name = "Ball", .position = {10.0f, 0.0f, 0.0f}, .shape = ShapeKind::Sphere});
    RaycastHit hit;
    // No frame runs in this whole test, so each change of outcome is due to the setter just before
    // it. A unit box ends at x = 0.5 and misses 1.5; with a size of 4 it reaches 2. Moving its
    // centre to z = 3 then leaves the origin's row empty.
    ASSERT_FALSE(Physics::Raycast(Down(1.5f, 0.0f), hit));
    box.GetComponent<physics::BoxCollider>()->SetSize({4.0f, 1.0f, 1.0f});
    EXPECT_TRUE(Physics::Raycast(Down(1.5f, 0.0f), hit));
    ColliderOf(box).SetCenter({0.0f, 0.0f, 3.0f});
    EXPECT_FALSE(Physics::Raycast(Down(1.5f, 0.0f), hit));
    EXPECT_TRUE(Physics::Raycast(Down(1.5f, 3.0f), hit));

    ASSERT_FALSE(Physics::Raycast(Down(11.5f, 0.0f), hit));
    ball.GetComponent<physics::SphereCollider>()->SetRadius(2.0f);
    ASSERT_TRUE(Physics::Raycast(Down(11.5f, 0.0f), hit));
    EXPECT_EQ(hit.collider, &ColliderOf(ball));
}

class MovedColliderTest : public RaycastTest, public ::testing::WithParamInterface<Motion> {};

TEST_P(MovedColliderTest, IsFoundAtItsNewPlaceAfterTheNextStep) {
    GameObject& box = Spawn({.name = "Box", .motion = GetParam()});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Down(0.0f, 0.0f), hit));

    box.transform().SetPosition({10.0f, 0.0f, 0.0f});
    box.transform().SetEulerAngles({0.0f, 45.0f, 0.0f});
    harness.RunFrames(2);
    // Both halves of the move are checked: the old place must be empty and the new one filled.
    EXPECT_FALSE(Physics::Raycast(Down(0.0f, 0.0f), hit));
    // Turned by 45 degrees, the unit box reaches 0.707 from its centre along x, so 10.6 is hit.
    // Unturned it would end at 10.5, and a lost rotation would show as a miss.
    ASSERT_TRUE(Physics::Raycast(Down(10.6f, 0.0f), hit)) << "the turned box reaches out to its diagonal";
    EXPECT_EQ(hit.collider, &ColliderOf(box));
    EXPECT_NEAR(hit.point.y, 0.5f, kTolerance);

    box.transform().SetLocalScale(Vector3(2.0f));
    // The new scale is not seen until a step has run. Afterwards the half diagonal is 1.414, so
    // the box reaches 11.414 and the ray at 11.3 hits it.
    EXPECT_FALSE(Physics::Raycast(Down(11.3f, 0.0f), hit));
    harness.RunFrames(2);
    ASSERT_TRUE(Physics::Raycast(Down(11.3f, 0.0f), hit)) << "and doubled, further";
    EXPECT_NEAR(hit.point.y, 1.0f, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MovedColliderTest, ::testing::Values(Motion::None, Motion::Kinematic),
                         [](const auto& p) { return p.param == Motion::None ? "Static" : "Kinematic"; });

}  // namespace
}  // namespace zen::test
