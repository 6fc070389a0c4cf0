// Poses reach the simulation from the transforms that changed: a collider moved through any of its
// ancestors is found where it went, and an unmoved course is not looked at again.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "platform/engine/Lifetime.h"
#include "platform/physics/Physics.h"
#include "tests/physics/PhysicsFixture.h"

namespace zen::test {
namespace {

using engine::GameObject;
using engine::Vector3;
using physics::Physics;
using physics::RaycastHit;
using physics::ShapeKind;

// A box two levels down: Top > Middle > Box, the box at x = 1 under a middle at x = 1.
struct Carried {
    GameObject& top;
    GameObject& middle;
    GameObject& box;
};

// The move changes an ancestor and never the box itself, so the box's new place can only come down
// through the hierarchy.
struct CarryCase {
    const char* name;
    std::function<void(Carried&)> move;
    Vector3 expected;  // where the box is afterwards
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// raw bytes of the struct.
void PrintTo(const CarryCase& c, std::ostream* os) { *os << c.name; }

class CarriedColliderTest : public PhysicsFixture, public ::testing::WithParamInterface<CarryCase> {
protected:
    Carried Build() {
        GameObject& top = GameObject::Create("Top");
        GameObject& middle = GameObject::Create("Middle");
        middle.transform().SetParent(&top.transform(), false);
        middle.transform().SetLocalPosition({1.0f, 0.0f, 0.0f});
        // The box joins the world at the origin and is put under its parent afterwards. That
        // brings it to x = 1 + 1 = 2, and the frames run below let the simulation take up the new
        // pose.
        GameObject& box = Spawn({.name = "Box"});
        box.transform().SetParent(&middle.transform(), false);
        box.transform().SetLocalPosition({1.0f, 0.0f, 0.0f});
        harness.RunFrames(2);
        return {top, middle, box};
    }
};

TEST_P(CarriedColliderTest, IsFoundWhereItsAncestorTookItAfterTheNextStep) {
    Carried carried = Build();
    RaycastHit hit;
    // Shows that the ray does hit the box at first, so that the later miss at the same spot proves
    // it has left.
    ASSERT_TRUE(Physics::Raycast(Down(2.0f, 0.0f), hit));

    GetParam().move(carried);
    harness.RunFrames(2);
    // Checks the case's own numbers against the transforms before physics is asked, so a wrong
    // expectation is not mistaken for a pose that never arrived.
    const Vector3 at = carried.box.transform().position();
    ASSERT_NEAR(glm::length(at - GetParam().expected), 0.0f, 1e-4f) << "the case moves the box where it says";
    EXPECT_FALSE(Physics::Raycast(Down(2.0f, 0.0f), hit)) << "gone from where it was";
    ASSERT_TRUE(Physics::Raycast(Down(at.x, at.z), hit));
    EXPECT_EQ(hit.collider, &ColliderOf(carried.box));
}

TEST_P(CarriedColliderTest, RaisesTriggerEnterWhenItsAncestorCarriesItOntoABall) {
    Carried carried = Build();
    // The ball waits where the box is going to be, clear of where the box is now.
    GameObject& ball = Spawn({.name = "Ball",
                              .position = GetParam().expected,
                              .shape = ShapeKind::Sphere,
                              .radius = 0.2f,
                              .trigger = true,
                              .motion = Motion::Kinematic});
    harness.RunFrames(3);
    // Nothing has touched so far, so the entries checked below can only come from the move.
    ASSERT_TRUE(LogOf(ball).entered.empty());

    GetParam().move(carried);
    harness.RunFrames(2);
    // Exactly one entry on each side: the contact is reported to both objects, and not again in
    // the second frame.
    EXPECT_EQ(LogOf(ball).entered, std::vector<std::string>{"Box"});
    EXPECT_EQ(LogOf(carried.box).entered, std::vector<std::string>{"Ball"});
}

// The box starts at (2, 0, 0). Turning the middle by -90 degrees about y swings the box's offset
// from (1, 0, 0) to (0, 0, 1), which gives (1, 0, 1). Scaling the top by 3 gives x = 3 * (1 + 1) =
// 6.
INSTANTIATE_TEST_SUITE_P(
    Moves, CarriedColliderTest,
    ::testing::Values(
        CarryCase{"TopMoved", [](Carried& c) { c.top.transform().SetPosition({0.0f, 0.0f, 5.0f}); }, {2.0f, 0.0f, 5.0f}},
        CarryCase{"MiddleTurned",
                  [](Carried& c) { c.middle.transform().SetLocalEulerAngles({0.0f, -90.0f, 0.0f}); },
                  {1.0f, 0.0f, 1.0f}},
        CarryCase{"TopScaled", [](Carried& c) { c.top.transform().SetLocalScale(Vector3(3.0f)); }, {6.0f, 0.0f, 0.0f}},
        CarryCase{"MiddleMovedUnderAnotherParent",
                  [](Carried& c) {
                      GameObject& other = GameObject::Create("Other");
                      other.transform().SetPosition({0.0f, 0.0f, -4.0f});
                      // Passing false keeps the middle's local position of x = 1 under the new
                      // parent, so the box lands at x = 2, z = -4. Keeping the world pose would
                      // leave the box where it was.
                      c.middle.transform().SetParent(&other.transform(), false);
                  },
                  {2.0f, 0.0f, -4.0f}}),
    [](const auto& p) { return std::string(p.param.name); });

class PoseReadTest : public PhysicsFixture {
protected:
    // Poses the world works out again over `steps` steps.
    std::uint64_t ReadsOver(int steps) {
        // posesRead is a running total, so the difference counts these steps alone. Stepping the
        // world directly, and not through frames, makes the number of steps exact.
        const std::uint64_t before = world.posesRead();
        for (int i = 0; i < steps; ++i) world.FixedStep(kStep);
        return world.posesRead() - before;
    }
};

TEST_F(PoseReadTest, AStillCourseIsNotReadAgainAndAMoveReadsOnlyWhatItCarries) {
    // The boxes are one unit wide and stand two apart, so none of them touch.
    for (int i = 0; i < 20; ++i) Spawn({.name = "Still", .position = {2.0f * float(i), 0.0f, 0.0f}});
    GameObject& parent = GameObject::Create("Parent");
    for (int i = 0; i < 3; ++i)
        Spawn({.name = "Carried", .position = {2.0f * float(i), 0.0f, 10.0f}}).transform().SetParent(&parent.transform());
    GameObject& resting = Spawn({.name = "Resting", .position = {0.0f, 0.0f, 20.0f}, .motion = Motion::Kinematic});
    // The first step takes in the poses of everything just spawned, so the counts that follow
    // start from a settled world.
    world.FixedStep(kStep);
    EXPECT_EQ(ReadsOver(10), 0u) << "nothing moved";

    parent.transform().SetPosition({0.0f, 0.0f, 1.0f});
    EXPECT_EQ(ReadsOver(1), 3u) << "the parent carries three colliders and has none of its own";
    EXPECT_EQ(ReadsOver(5), 0u);

    resting.transform().SetPosition(resting.transform().position());
    EXPECT_EQ(ReadsOver(1), 1u) << "a write of the same pose is looked at once";
    EXPECT_EQ(ReadsOver(5), 0u);

    resting.GetComponent<physics::Rigidbody>()->SetVelocity({0.0f, 0.0f, 1.0f});
    EXPECT_EQ(ReadsOver(5), 5u) << "a kinematic body on the move, once a step";
}

// The parent's move and the child's own move both concern the same collider, and the doomed object
// has a move waiting when it is destroyed. One read in all means that the first two were merged
// and the last was dropped.
TEST_F(PoseReadTest, AColliderUnderTwoMovedTransformsIsReadOnceAndADestroyedMoverIsSkipped) {
    GameObject& parent = GameObject::Create("Parent");
    GameObject& child = Spawn({.name = "Child", .position = {0.0f, 0.0f, 5.0f}});
    child.transform().SetParent(&parent.transform());
    GameObject& doomed = Spawn({.name = "Doomed", .position = {4.0f, 0.0f, 0.0f}});
    world.FixedStep(kStep);

    parent.transform().SetPosition({1.0f, 0.0f, 0.0f});
    child.transform().SetLocalPosition({0.0f, 0.0f, 6.0f});
    doomed.transform().SetPosition({5.0f, 0.0f, 0.0f});
    engine::DestroyImmediate(doomed);
    EXPECT_EQ(ReadsOver(1), 1u);
    RaycastHit hit;
    // The child is now at (1, 0, 6), from x = 1 of the parent and z = 6 of its own. The ray runs
    // along z at x = 1 and meets the near face of the unit box at 6 - 0.5 = 5.5.
    ASSERT_TRUE(Physics::Raycast({{1.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 1.0f}}, hit, 50.0f));
    EXPECT_EQ(&hit.collider->gameObject(), &child) << "found where both moves put it";
    EXPECT_NEAR(hit.point.z, 5.5f, 1e-3f);
}

}  // namespace
}  // namespace zen::test
