/*
 * Moves one collider through another and checks who is told about it, and how often. SpawnMover
 * puts a sphere before the target and gives it a Mover that shifts it along z; while the harness
 * runs the steps, the world raises enter events, and each object's EnterLog keeps the names of
 * what it met. The tests compare these logs on both sides. They cover which pairs raise events,
 * when a pair counts as new, handlers that take a collider out during the dispatch, and colliders
 * that are absent from the start.
 */
#include <gtest/gtest.h>

#include "platform/engine/Lifetime.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "tests/physics/PhysicsFixture.h"

namespace zen::test {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using physics::ShapeKind;

// A mover starts 3 units before its target and passes through it along +z at 5 units per second.
constexpr Vector3 kStart{0.0f, 0.0f, -3.0f};
constexpr Vector3 kPerStep{0.0f, 0.0f, 0.1f};
// Long enough for 7.5 units, from z = -3 to 4.5. A unit box and a sphere of radius 0.5 touch only
// between about -1 and 1, so a pass takes in both the meeting and the parting.
constexpr double kPassSeconds = 1.5;

class TriggerEventsTest : public PhysicsFixture {
protected:
    // The Mover shifts the object itself, whatever its motion kind, so even a mover without a body
    // passes through the target.
    GameObject& SpawnMover(bool trigger, Motion motion) {
        GameObject& mover = Spawn(
            {.name = "Mover", .position = kStart, .shape = ShapeKind::Sphere, .trigger = trigger, .motion = motion});
        mover.AddComponent<Mover>().perStep = kPerStep;
        return mover;
    }
};

struct PairCase {
    const char* name;
    bool moverTrigger;
    Motion moverMotion;
    bool targetTrigger;
    Motion targetMotion;
    int events;  ///< on each side for one pass
};

class TriggerPairTest : public TriggerEventsTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(TriggerPairTest, OnePassRaisesTheEventOnceOnBothSidesOrNotAtAll) {
    const PairCase& c = GetParam();
    // Without gravity, so that a dynamic target stays where the mover will meet it.
    GameObject& target =
        Spawn({.name = "Target", .trigger = c.targetTrigger, .motion = c.targetMotion, .useGravity = false});
    GameObject& mover = SpawnMover(c.moverTrigger, c.moverMotion);
    harness.RunSeconds(kPassSeconds);

    // Without this, the cases that expect no event would also pass if the two had never met.
    ASSERT_GT(mover.transform().position().z, 2.0f) << "the mover went through";
    // The vector holds the name as many times as there are events, so 0 stands for an empty log,
    // and a repeated event fails just as a missing one does.
    EXPECT_EQ(LogOf(mover).entered, std::vector<std::string>(c.events, "Target"));
    EXPECT_EQ(LogOf(target).entered, std::vector<std::string>(c.events, "Mover"));
}

// The table follows one rule: a pair raises the event when at least one side is a trigger and at
// least one side has a body, that is, a motion other than None. The last four cases each lack one
// of the two: two have no trigger, two have no body.
INSTANTIATE_TEST_SUITE_P(
    Pairs, TriggerPairTest,
    ::testing::Values(
        PairCase{"TriggerBodyThroughSolidStatic", true, Motion::Kinematic, false, Motion::None, 1},
        PairCase{"TriggerBodyThroughTriggerStatic", true, Motion::Kinematic, true, Motion::None, 1},
        PairCase{"SolidBodyThroughTriggerStatic", false, Motion::Kinematic, true, Motion::None, 1},
        PairCase{"TriggerBodyThroughSolidKinematic", true, Motion::Kinematic, false, Motion::Kinematic, 1},
        PairCase{"TriggerBodyThroughTriggerKinematic", true, Motion::Kinematic, true, Motion::Kinematic, 1},
        PairCase{"TriggerBodyThroughDynamic", true, Motion::Kinematic, false, Motion::Dynamic, 1},
        PairCase{"StaticSolidThroughTriggerKinematic", false, Motion::None, true, Motion::Kinematic, 1},
        PairCase{"SolidBodyThroughSolidStatic", false, Motion::Kinematic, false, Motion::None, 0},
        PairCase{"SolidBodyThroughSolidKinematic", false, Motion::Kinematic, false, Motion::Kinematic, 0},
        PairCase{"StaticTriggerThroughSolidStatic", true, Motion::None, false, Motion::None, 0},
        PairCase{"StaticTriggerThroughTriggerStatic", true, Motion::None, true, Motion::None, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(TriggerEventsTest, APairThatEndsAndBeginsAgainFiresAgainButNotWhileItStays) {
    GameObject& target = Spawn({.name = "Target"});
    GameObject& mover = SpawnMover(true, Motion::Kinematic);
    harness.RunSeconds(kPassSeconds);
    ASSERT_EQ(LogOf(mover).entered.size(), 1u);

    // The mover stands at about z = 4.5, clear of the target, so the first pair has ended and the
    // second pass counts as a new one.
    mover.transform().SetPosition(kStart);
    harness.RunSeconds(kPassSeconds);
    EXPECT_EQ(LogOf(mover).entered.size(), 2u);

    // Put inside and kept there: one begin, however many steps it stays, and whatever its shape becomes.
    mover.GetComponent<Mover>()->perStep = Vector3(0.0f);
    mover.transform().SetPosition(Vector3(0.0f));
    harness.RunSeconds(0.5);
    // The sphere grows to a radius of 0.6 * 1.5 = 0.9 while it stays around the target's centre.
    // Changing the shape must not look like an end and a new beginning of the pair.
    mover.GetComponent<physics::SphereCollider>()->SetRadius(0.6f);
    mover.transform().SetLocalScale(Vector3(1.5f));
    harness.RunSeconds(0.5);
    EXPECT_EQ(LogOf(mover).entered.size(), 3u);

    // Switching a collider off and on again ends the pair and begins it again.
    ColliderOf(target).SetEnabled(false);
    // Frames run after each switch, so that steps take place both while the collider is off and
    // once it is on again.
    harness.RunFrames(3);
    ColliderOf(target).SetEnabled(true);
    harness.RunFrames(3);
    EXPECT_EQ(LogOf(mover).entered.size(), 4u);
    // The four are the two passes, the stay inside and the return of the collider. The target must
    // have heard of each one as well.
    EXPECT_EQ(LogOf(target).entered, std::vector<std::string>(4, "Mover"));
}

TEST_F(TriggerEventsTest, MakingAColliderATriggerTakesEffectAtOnce) {
    // A solid kinematic mover meets a solid static box: nothing, until the mover becomes a trigger.
    GameObject& target = Spawn({.name = "Target", .position = {0.0f, 0.0f, 3.0f}});
    GameObject& mover = SpawnMover(false, Motion::Kinematic);
    // At 5 units a second this is 6 units, from z = -3 to the target's centre at 3.
    harness.RunSeconds(1.2);
    ASSERT_NEAR(mover.transform().position().z, 3.0f, 0.5f) << "inside the target, unreported";
    EXPECT_TRUE(LogOf(mover).entered.empty());

    ColliderOf(mover).SetTrigger(true);
    // The two already overlap, so the event must come without the mover leaving and entering
    // again.
    harness.RunFrames(2);
    EXPECT_EQ(LogOf(mover).entered, std::vector<std::string>{"Target"});
    EXPECT_EQ(LogOf(target).entered, std::vector<std::string>{"Mover"});
}

TEST_F(TriggerEventsTest, DisabledBehavioursStillReceiveTheEvent) {
    GameObject& target = Spawn({.name = "Target"});
    GameObject& ball = Spawn(
        {.name = "Ball", .position = kStart, .shape = ShapeKind::Sphere, .trigger = true, .motion = Motion::Kinematic});
    ball.GetComponent<physics::Rigidbody>()->SetVelocity({0.0f, 0.0f, 5.0f});
    // Only the logs are switched off. The colliders stay on, so the pair still begins and the
    // handlers must be called.
    LogOf(target).SetEnabled(false);
    LogOf(ball).SetEnabled(false);
    harness.RunSeconds(kPassSeconds);
    EXPECT_EQ(LogOf(ball).entered, std::vector<std::string>{"Target"});
    EXPECT_EQ(LogOf(target).entered, std::vector<std::string>{"Ball"});
}

// A ball meets two boxes, Left and Right, in the same step; its handler acts on its first event.
enum class Action { DisableOwnCollider, DisableOtherCollider, DeactivateOther, DestroyOther };

// Each log lists what that object is expected to hear during the whole pass, not only in the step
// of the first event.
struct DispatchCase {
    const char* name;
    Action action;
    std::vector<std::string> ballLog;
    std::vector<std::string> leftLog;  ///< not checked when Left is destroyed
    std::vector<std::string> rightLog;
};

class DispatchTest : public TriggerEventsTest, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(DispatchTest, AColliderThatLeavesDuringTheDispatchGetsNoFurtherEventsOfThatStep) {
    const DispatchCase& c = GetParam();
    // The ball joins first, so its side of each pair hears first; Left's pair comes before Right's.
    GameObject& ball = SpawnMover(true, Motion::Kinematic);
    ball.name = "Ball";
    // The boxes' inner faces are at x = -0.2 and 0.2, and the ball's radius is 0.5, so it touches
    // both. They lie at equal distances from its path, which makes both pairs begin in the same
    // step, as the test needs.
    GameObject& left = Spawn({.name = "Left", .position = {-0.7f, 0.0f, 0.0f}});
    GameObject& right = Spawn({.name = "Right", .position = {0.7f, 0.0f, 0.0f}});
    // Taken before the run, because Left may be destroyed in it. A Ref to a destroyed object tests
    // as false, which is checked below.
    const Ref<EnterLog> leftLog = LogOf(left);
    LogOf(ball).onEnter = [&, acted = false](physics::Collider& other) mutable {
        // The exchange returns the old value and stores true, so only the first call goes on.
        // Otherwise the event for Right would take Right out too. The lambda is mutable because it
        // changes its own copy of acted.
        if (std::exchange(acted, true)) return;
        switch (c.action) {
            case Action::DisableOwnCollider:
                ColliderOf(ball).SetEnabled(false);
                break;
            case Action::DisableOtherCollider:
                other.SetEnabled(false);
                break;
            case Action::DeactivateOther:
                other.gameObject().SetActive(false);
                break;
            case Action::DestroyOther:
                engine::DestroyImmediate(other.gameObject());
                break;
        }
    };
    harness.RunSeconds(kPassSeconds);

    EXPECT_EQ(LogOf(ball).entered, c.ballLog);
    // Once Left is destroyed there is no log left to read, only the Ref to test.
    if (c.action == Action::DestroyOther) {
        EXPECT_FALSE(leftLog);
    } else {
        EXPECT_EQ(leftLog->entered, c.leftLog);
    }
    EXPECT_EQ(LogOf(right).entered, c.rightLog);
}

// When the ball switches itself off, neither Left nor Right hears anything, since the ball is in
// both pairs. In the other cases only Left leaves: it misses its own side of the event, while
// Right's pair is still reported on both sides.
INSTANTIATE_TEST_SUITE_P(
    Handlers, DispatchTest,
    ::testing::Values(DispatchCase{"DisableOwnCollider", Action::DisableOwnCollider, {"Left"}, {}, {}},
                      DispatchCase{
                          "DisableOtherCollider", Action::DisableOtherCollider, {"Left", "Right"}, {}, {"Ball"}},
                      DispatchCase{"DeactivateOther", Action::DeactivateOther, {"Left", "Right"}, {}, {"Ball"}},
                      DispatchCase{"DestroyOther", Action::DestroyOther, {"Left", "Right"}, {}, {"Ball"}}),
    [](const auto& p) { return std::string(p.param.name); });

// The two functions belong together: putBack has to undo exactly what takeOut did, since the
// second half of the test expects the target to be fully present again.
struct AbsenceCase {
    const char* name;
    void (*takeOut)(GameObject& target);
    void (*putBack)(GameObject& target);
};

class AbsentColliderTest : public TriggerEventsTest, public ::testing::WithParamInterface<AbsenceCase> {};

TEST_P(AbsentColliderTest, TakesPartInNothingUntilItIsBack) {
    GameObject& target = Spawn({.name = "Target", .trigger = true});
    GameObject& mover = SpawnMover(true, Motion::Kinematic);
    GetParam().takeOut(target);
    const engine::Ray down{{0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}};
    physics::RaycastHit hit;

    // The ray goes down through the origin, where the target is. The mover waits at z = -3, so it
    // cannot be hit in the target's place.
    EXPECT_FALSE(physics::Physics::Raycast(down, hit));
    // The one collider still counted is the mover's.
    EXPECT_EQ(world.colliderCount(), 1u);
    harness.RunSeconds(kPassSeconds);
    EXPECT_TRUE(LogOf(mover).entered.empty());
    EXPECT_TRUE(LogOf(target).entered.empty());

    GetParam().putBack(target);
    ASSERT_TRUE(physics::Physics::Raycast(down, hit));
    EXPECT_EQ(hit.collider, &ColliderOf(target));
    // The first pass left the mover beyond the target, so it has to start again to meet it. A
    // single entry afterwards also shows that the pass made during the absence was not reported
    // late.
    mover.transform().SetPosition(kStart);
    harness.RunSeconds(kPassSeconds);
    EXPECT_EQ(LogOf(mover).entered, std::vector<std::string>{"Target"});
}

void SwitchCollider(GameObject& object, bool on) { object.GetComponent<physics::Collider>()->SetEnabled(on); }

// The object's own active state is not touched: it becomes inactive only through its parent. That
// is why the matching putBack activates the parent and not the object.
void MoveUnderInactiveParent(GameObject& object) {
    GameObject& parent = GameObject::Create("Parent");
    object.transform().SetParent(&parent.transform());
    parent.SetActive(false);
}

INSTANTIATE_TEST_SUITE_P(Ways, AbsentColliderTest,
                         ::testing::Values(AbsenceCase{"DisabledCollider",
                                                       [](GameObject& o) { SwitchCollider(o, false); },
                                                       [](GameObject& o) { SwitchCollider(o, true); }},
                                           AbsenceCase{"InactiveObject", [](GameObject& o) { o.SetActive(false); },
                                                       [](GameObject& o) { o.SetActive(true); }},
                                           AbsenceCase{"InactiveParent", MoveUnderInactiveParent,
                                                       [](GameObject& o) { o.parent()->SetActive(true); }}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace zen::test
