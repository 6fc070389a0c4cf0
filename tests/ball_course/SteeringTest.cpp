/*
 * Drives the ball with a scripted pointer and checks the steering from touch to motion. A
 * touch-down fixes an offset between the ball and the ground point under the finger; that point
 * plus the offset is the target in cameraPoint, and the target minus the ball's position is
 * movement, which the speed turns into velocity. Without a touch a fixed forward drift takes its
 * place, and a line just ahead of the camera keeps the ball from falling behind. Tests set the
 * speeds after the run has started, often to zero so that only one of these effects is at work.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ball_course/CoinHolderRotator.h"
#include "ball_course/RotatePlayer.h"
#include "platform/engine/Application.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider.h"
#include "tests/support/CourseFixture.h"

namespace zen::test {
namespace {

constexpr float kNear = 1e-3f;

class SteeringTest : public CourseTest {
protected:
    /// Starts the run with the ball and the camera at the given speeds.
    void Run(float ballSpeed, float cameraSpeed) {
        // The speeds are written last, so they are the ones in force when the test body begins,
        // whatever the course or the start of the run had set.
        LoadCourse();
        StartRun();
        player().speed = ballSpeed;
        mover().speed = cameraSpeed;
    }
    /// A point on the ground (its top is y = 0) seen on screen.
    engine::Vector2 Ground(float x, float z) { return ScreenOf({x, 0.0f, z}); }
    // The middle of the screen's top edge, a spot where the steering ray meets no ground.
    [[nodiscard]] static engine::Vector2 Sky() {
        return {engine::Screen::width() / 2.0f, static_cast<float>(engine::Screen::height())};
    }
    [[nodiscard]] physics::Rigidbody& body() { return *player().rigidbody; }
};

TEST_F(SteeringTest, SetUpMakesTheBallATriggerAndPutsTheVisibleBallAtTheLastCheckPosition) {
    LoadCourse();
    EXPECT_EQ(ErrorsContaining(""), 0);
    EXPECT_TRUE(Object("Ball").GetComponent<physics::Collider>()->isTrigger());
    ExpectNear(Object("Ball/Visible").transform().position(), game().lastCheckPosition, kNear);
    EXPECT_FALSE(player().crashed);
    EXPECT_EQ(player().rigidbody.get(), Object("Ball").GetComponent<physics::Rigidbody>());
    EXPECT_NE(player().defaultMaterial, nullptr);
    EXPECT_NE(player().defaultMaterial, Material("Blue")) << "the ball keeps its own copy, not the shared asset";
}

TEST_F(SteeringTest, WithoutATouchTheBallRollsStraightOnAt0Point7TimesItsSpeed) {
    Run(8.0f, 2.0f);
    const float startZ = ball().position().z;
    harness.RunSeconds(1.0);
    // The drift of 0.7 times the speed of 8 gives 5.6 a second, and the rotate speed is twice
    // that, negated: -11.2.
    ExpectNear(player().movement, {0.0f, 0.0f, 0.7f}, kNear);
    ExpectNear(body().velocity(), {0.0f, 0.0f, 5.6f}, kNear);
    EXPECT_NEAR(player().rotateSpeed, -11.2f, kNear);
    EXPECT_NEAR(ball().position().x, 0.0f, kNear);
    // The position may be off by one physics step: 5.6 * 0.02 s = 0.112, just inside the
    // tolerance.
    EXPECT_NEAR(ball().position().z - startZ, 5.6f, 0.12f);
}

TEST_F(SteeringTest, TheCameraAdvancesOnlyWhileTheRunIsGoing) {
    LoadCourse();
    // The camera has a speed before the run starts, so its standing still is due to the run flag
    // and not to a speed of zero.
    mover().speed = 6.0f;
    const float idleZ = camera().position().z;
    harness.RunSeconds(0.5);
    EXPECT_FLOAT_EQ(camera().position().z, idleZ);
    ExpectNear(body().velocity(), engine::Vector3{0.0f}, kNear);

    StartRun();
    const float startZ = camera().position().z;
    harness.RunSeconds(1.0);
    EXPECT_NEAR(camera().position().z - startZ, 6.0f, 1e-3f);
}

TEST_F(SteeringTest, ABallBehindTheCameraLineIsPut0Point21AheadOfTheCamera) {
    // With both speeds zero nothing but the camera line can move the ball. The two starting gaps
    // bracket its limit of 0.2: 0.205 is left alone, 0.195 is moved out to 0.21, a little past the
    // limit, with x and y kept.
    Run(0.0f, 0.0f);
    const float cameraZ = camera().position().z;
    ball().SetPosition({1.5f, 0.5f, cameraZ + 0.205f});
    harness.RunFrames(2);
    ExpectNear(ball().position(), {1.5f, 0.5f, cameraZ + 0.205f}, 1e-5f);

    ball().SetPosition({1.5f, 0.5f, cameraZ + 0.195f});
    harness.RunFrames(1);
    ExpectNear(ball().position(), {1.5f, 0.5f, cameraZ + 0.21f}, 1e-5f);
}

TEST_F(SteeringTest, ACameraFasterThanTheDriftPushesTheBallAlongItsLine) {
    Run(8.0f, 6.0f);
    // The gap has to shrink from 0.5 to 0.2 at 6.0 - 5.6 = 0.4 a second, which takes about 0.75 s;
    // the first 90 frames are skipped to leave time for that.
    ball().SetPosition({0.0f, 0.5f, camera().position().z + 0.5f});
    int putBack = 0;
    for (int frame = 0; frame < 240; ++frame) {
        harness.RunFrames(1);
        const float gap = ball().position().z - camera().position().z;
        if (frame < 90) continue;  // the camera gains 0.4 a second on the ball
        EXPECT_GE(gap, 0.2f - 1e-4f) << "frame " << frame;
        // Between two corrections the ball may run ahead by one physics step of 0.112, hence the
        // extra 0.12.
        EXPECT_LE(gap, 0.21f + 0.12f) << "frame " << frame;
        // Counts the frames that end right at the put-back distance, so the test cannot pass with
        // a ball that merely happens to stay within the bounds.
        if (std::abs(gap - 0.21f) < 1e-4f) ++putBack;
    }
    EXPECT_GT(putBack, 20);
}

TEST_F(SteeringTest, AFingerPutDownAndHeldStillSetsTheTargetOneAheadAndTheBallSettlesBehindIt) {
    Run(8.0f, 0.0f);
    harness.PointerDown(Ground(0.0f, 4.0f));
    harness.RunFrames(1);
    // The offset is the ball's position minus the hit plus one in z, so adding the hit again gives
    // a point one ahead of the ball wherever the finger landed.
    ExpectNear(player().cameraPoint, ball().position() + engine::Vector3{0.0f, 0.0f, 1.0f}, kNear);
    ExpectNear(player().movement, {0.0f, 0.0f, 1.0f}, kNear);

    // The finger stays at one spot on the screen, so the moving camera carries the target forward
    // at 6 a second.
    mover().speed = 6.0f;
    harness.RunSeconds(3.0);
    // The lag is averaged over 60 frames, because the gap varies from frame to frame while the
    // ball catches up in physics steps.
    float lag = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        harness.RunFrames(1);
        lag += player().cameraPoint.z - ball().position().z;
        // The far ground hit wobbles by a few thousandths; the ball chases the wobble.
        EXPECT_NEAR(player().cameraPoint.x - ball().position().x, 0.0f, 5e-3f);
        EXPECT_NEAR(player().cameraPoint.y - ball().position().y, 0.0f, 5e-3f);
    }
    // The ball keeps pace once 8 times the lag equals the target's 6 a second, so the lag settles
    // at 0.75.
    EXPECT_NEAR(lag / 60.0f, 6.0f / 8.0f, 0.03f);
}

// One drag from the centre line to dragToX. The target is ballX + dragToX, held within -7 and 7: 5
// + 3 = 8 becomes 7, while 5 + 1 = 6 stays.
struct ClampCase {
    const char* name;
    float ballX;
    float dragToX;
    float targetX;
};

class SteeringClampTest : public SteeringTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(SteeringClampTest, TheTargetFollowsTheFingerAcrossButStaysWithin7OfTheCentre) {
    const ClampCase& c = GetParam();
    Run(0.0f, 0.0f);
    ball().SetPosition({c.ballX, 0.5f, 0.0f});
    harness.PointerDown(Ground(0.0f, 4.0f));
    harness.RunFrames(1);
    harness.PointerMove(Ground(c.dragToX, 4.0f));
    harness.RunFrames(1);
    EXPECT_NEAR(player().cameraPoint.x, c.targetX, kNear);
    // Movement is taken from the limited target: at the right edge it is 7 - 5 = 2, not the 3 of
    // the drag. The ball's speed of zero keeps ballX valid.
    EXPECT_NEAR(player().movement.x, c.targetX - c.ballX, kNear);
}

std::string ClampName(const ::testing::TestParamInfo<ClampCase>& row) { return row.param.name; }

INSTANTIATE_TEST_SUITE_P(Across, SteeringClampTest,
                         ::testing::Values(ClampCase{"RightEdge", 5.0f, 3.0f, 7.0f},
                                           ClampCase{"LeftEdge", -5.0f, -3.0f, -7.0f},
                                           ClampCase{"InsideRight", 5.0f, 1.0f, 6.0f},
                                           ClampCase{"InsideLeft", -2.0f, -3.0f, -5.0f}),
                         ClampName);

TEST_F(SteeringTest, TheForwardPullStopsAt5WhileSidewaysAndUpKeepTheirSize) {
    Run(0.0f, 0.0f);
    harness.PointerDown(Ground(0.0f, 4.0f));
    harness.RunFrames(1);
    // The camera stands still, so the same screen point gives the same hit here as it did in the
    // game's own step.
    const engine::Vector3 offset = ball().position() - HitUnder(Ground(0.0f, 4.0f)) + engine::Vector3{0, 0, 1};
    ExpectNear(player().cameraPointOffset, offset, 1e-5f);

    harness.PointerMove(Ground(1.0f, 14.0f));
    harness.RunFrames(1);
    const engine::Vector3 far = HitUnder(Ground(1.0f, 14.0f)) + offset - ball().position();
    // The drag from z = 4 to 14 asks for about 14 - 4 + 1 = 11 forward, well over the limit. Only
    // z is cut to 5; the vector is not scaled down as a whole, so the sideways pull keeps its
    // strength.
    ASSERT_GT(far.z, 5.0f);
    ExpectNear(player().movement, {far.x, far.y, 5.0f}, 1e-5f);
    EXPECT_EQ(player().movement.z, 5.0f);

    // The drag to 7.5 asks for about 4.5, below the limit, and must come through unchanged.
    harness.PointerMove(Ground(-1.0f, 7.5f));
    harness.RunFrames(1);
    const engine::Vector3 near = HitUnder(Ground(-1.0f, 7.5f)) + offset - ball().position();
    ASSERT_LT(near.z, 5.0f);
    ExpectNear(player().movement, near, 1e-5f);
}

TEST_F(SteeringTest, ATouchDownWhoseShortRayMissesKeepsTheOffsetAndAddsOneToItsZ) {
    Run(0.0f, 0.0f);
    harness.PointerDown(Ground(0.0f, 4.0f));
    harness.RunFrames(1);
    const engine::Vector3 first = player().cameraPointOffset;
    ExpectNear(first, ball().position() - HitUnder(Ground(0.0f, 4.0f)) + engine::Vector3{0, 0, 1}, 1e-5f);
    harness.PointerUp(Ground(0.0f, 4.0f));
    harness.RunFrames(1);

    // 40 units from the camera: beyond the touch-down ray, within the steering ray.
    const engine::Vector2 distant = Ground(0.0f, 34.0f);
    // Each new touch that misses adds another one to the z of the offset left by the last hit, so
    // the third miss is at first.z + 3. The pointer must go up in between, or the next press would
    // not count as a touch-down.
    for (int miss = 1; miss <= 3; ++miss) {
        harness.PointerDown(distant);
        harness.RunFrames(1);
        const engine::Vector3 offset = first + engine::Vector3{0.0f, 0.0f, static_cast<float>(miss)};
        ExpectNear(player().cameraPointOffset, offset, 1e-5f);
        ExpectNear(player().cameraPoint, HitUnder(distant) + offset, 1e-4f);
        harness.PointerUp(distant);
        harness.RunFrames(1);
    }
}

TEST_F(SteeringTest, WhileTheSteeringRayMissesTheBallKeepsChasingTheLastTarget) {
    Run(8.0f, 0.0f);
    harness.PointerDown(Ground(0.0f, 4.0f));
    harness.RunFrames(1);
    harness.PointerMove(Ground(2.0f, 6.0f));
    harness.RunFrames(1);
    const engine::Vector3 target = player().cameraPoint;
    // Moving the finger to the sky keeps the touch held, so the ball goes on towards the stored
    // target and does not fall back to the drift.
    harness.PointerMove(Sky());
    harness.RunSeconds(0.5);
    ExpectNear(player().cameraPoint, target, kNear);
    ExpectNear(player().movement, target - ball().position(), kNear);
    // The target starts about 3.6 away, 2 sideways and 3 ahead; at a speed of 8 half a second
    // closes nearly all of it.
    EXPECT_LT(glm::length(target - ball().position()), 0.5f);
}

TEST_F(SteeringTest, ATargetBehindDrivesTheBallBackUntilTheCameraLineHoldsIt) {
    Run(8.0f, 0.0f);
    harness.PointerDown(Ground(0.0f, 8.0f));
    harness.RunFrames(1);
    // Dragging 11 back from z = 8 puts the target about 1 - 11 = -10 from where the ball was,
    // behind the camera line.
    harness.PointerMove(Ground(0.0f, -3.0f));
    harness.RunSeconds(1.0);
    EXPECT_LT(player().movement.z, 0.0f);
    EXPECT_LT(player().cameraPoint.z, camera().position().z + 0.2f);
    EXPECT_NEAR(ball().position().z, camera().position().z + 0.21f, 1e-5f);
}

TEST_F(SteeringTest, AFingerAlreadyDownWhenTheRunStartsSteersWithTheLastTouchDownsOffset) {
    LoadCourse();
    mover().speed = 0.0f;
    harness.PointerDown(Ground(1.0f, 4.0f));
    harness.RunFrames(2);
    StartRun();
    EXPECT_EQ(player().cameraPointOffset, engine::Vector3{0.0f}) << "no touch-down step ran for this touch";
    // With an offset of zero the target is the ground hit itself, without the usual one ahead.
    ExpectNear(player().cameraPoint, HitUnder(Ground(1.0f, 4.0f)), 1e-5f);
}

TEST_F(SteeringTest, LiftingTheFingerStopsTheSidewaysMotionAtOnce) {
    Run(8.0f, 0.0f);
    harness.PointerDown(Ground(0.0f, 4.0f));
    harness.RunFrames(1);
    harness.PointerMove(Ground(3.0f, 4.0f));
    harness.RunFrames(3);
    ASSERT_GT(body().velocity().x, 1.0f);
    harness.PointerUp(Ground(3.0f, 4.0f));
    harness.RunFrames(1);
    ExpectNear(player().movement, {0.0f, 0.0f, 0.7f}, kNear);
    // Movement has changed after one frame; the velocity gets two more so that a physics step can
    // take it up.
    harness.RunFrames(2);
    ExpectNear(body().velocity(), {0.0f, 0.0f, 5.6f}, kNear);
}

TEST_F(SteeringTest, ACrashedBallStandsStillWithoutSpinWhileTheRunFlagIsStillSet) {
    Run(8.0f, 2.0f);
    harness.RunFrames(10);
    // The flag is set by hand, without a collision, so the run flag stays set and only the crash
    // can be what stops the ball.
    player().crashed = true;
    harness.RunFrames(2);
    const engine::Quaternion spin = Object("Ball/Visible").transform().rotation();
    const engine::Vector3 at = ball().position();
    harness.RunFrames(10);
    ASSERT_TRUE(game().gameIsRunning);
    ExpectNear(body().velocity(), engine::Vector3{0.0f}, kNear);
    EXPECT_EQ(player().rotateSpeed, 0.0f);
    EXPECT_EQ(Object("Ball/Visible").transform().rotation(), spin);
    ExpectNear(ball().position(), at, 1e-5f);
}

TEST_F(SteeringTest, TheSpinIsHalfTheRotateSpeedEveryPhysicsStepNotScaledByTime) {
    Run(8.0f, 2.0f);
    harness.RunFrames(5);
    engine::Transform& visible = Object("Ball/Visible").transform();
    const engine::Quaternion start = visible.localRotation();
    harness.RunSeconds(1.0);
    // One second holds 50 steps of 0.02 s, give or take the step on the boundary; each turns the
    // visible ball by -5.6 degrees about its own z.
    const engine::Quaternion turn = glm::inverse(start) * visible.localRotation();
    ASSERT_NEAR(std::abs(turn.x) + std::abs(turn.y), 0.0f, 1e-5f);
    const float degrees = glm::degrees(2.0f * std::atan2(turn.z, turn.w));
    // Fifty steps of -5.6 make -280 degrees, which the quaternion may report as 80. Adding 280 and
    // wrapping into -180 to 180 gives the deviation: 80 + 280 + 540 = 900, modulo 360 is 180,
    // minus 180 is 0. One step more gives -5.6, still within 5.7.
    const float fromExpected = std::fmod(degrees + 280.0f + 540.0f, 360.0f) - 180.0f;
    EXPECT_LE(std::abs(fromExpected), 5.7f) << degrees;
}

TEST_F(SteeringTest, TheRotatorsTurnAFixedStepEveryFrameWhateverTheTimeScale) {
    LoadCourse();
    engine::GameObject& shown = engine::GameObject::Create("Shown");
    shown.AddComponent<RotatePlayer>();
    engine::GameObject& coins = engine::GameObject::Create("Coins");
    coins.AddComponent<CoinHolderRotator>();
    engine::Time::SetTimeScale(0.25f);
    harness.RunFrames(10);
    // Ten frames at 3 degrees make 30, and at 2 degrees make 20 for the coins, despite the time
    // scale of 0.25. The absolute dot product is 1 for equal rotations, even when the two
    // quaternions have opposite signs.
    EXPECT_NEAR(std::abs(glm::dot(shown.transform().rotation(), engine::Euler({0.0f, 30.0f, 0.0f}))), 1.0f, 1e-6f);
    EXPECT_NEAR(std::abs(glm::dot(coins.transform().rotation(), engine::Euler({0.0f, 20.0f, 0.0f}))), 1.0f, 1e-6f);
}

}  // namespace
}  // namespace zen::test
