/*
 * Crashes the ball on small courses and checks where a recovery puts ball and camera. A test loads
 * walls and gates as JSON, starts the run, moves ball and camera close to an object so that the
 * contact comes within a second, then recovers through SecondChance or Reset. The recovery point
 * lies two before the wall that was hit, or before the last gate once one has been passed.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/support/CourseFixture.h"

namespace zen::test {
namespace {

class RecoveryTest : public CourseTest {
protected:
    /// Puts the ball just before `z` on a running course, the camera 6 behind it.
    void PlaceBallBefore(float z, float x = 0.0f) {
        // For z = 120 the ball goes to 118.8 and the camera to 113, with the camera's x and y
        // kept.
        ball().SetPosition({x, 0.5f, z - 1.2f});
        const engine::Vector3 eye = camera().position();
        camera().SetPosition({eye.x, eye.y, z - 7.0f});
    }
    bool CrashOn(float z, float x = 0.0f) {
        PlaceBallBefore(z, x);
        return harness.RunUntil([&] { return player().crashed; }, 1.0);
    }
    static std::string Wall(float z, const std::string& colour) {
        return CourseObject("Wall", "Obstacle", {0.0f, 0.5f, z}).Coloured(colour).Size({6, 2, 1}).Json();
    }
    static std::string Gate(const std::string& name, float z, const std::string& colour) {
        return CourseObject(name, "ColorChanger", {0.0f, 0.5f, z})
            .With(R"({"type": "ColourChanger", "ballColor": "materials/)" + colour + R"("})")
            .Size({6, 2, 1})
            .Json();
    }
};

TEST_F(RecoveryTest, AContinueAfterACrashPutsTheBallOnTheCentreTwoBeforeTheObstacleAndTheCameraTwoBehindIt) {
    LoadCourse(Wall(120.0f, "Red"));
    StartRun();
    // Hitting the wall 2.5 off the centre makes the x of 0 expected below prove that the recovery
    // recentres the ball.
    ASSERT_TRUE(CrashOn(120.0f, 2.5f));
    EXPECT_EQ(player().recoveryPos, &LevelObject("Wall"));
    harness.RunSeconds(1.5);
    // Read after the crash has played out, to show that the recovery changes only the camera's z,
    // to 120 - 2 - 2 = 116.
    const engine::Vector3 eye = camera().position();
    game().coins = game().coinsToPlay;
    game().SecondChance();

    ExpectNear(ball().position(), {0.0f, 1.25f, 118.0f});
    ExpectNear(camera().position(), {eye.x, eye.y, 116.0f});
    EXPECT_FALSE(player().crashed);
    EXPECT_TRUE(game().gameIsRunning);
    EXPECT_TRUE(player().ghostMode);
    EXPECT_EQ(BallMaterial(), game().playerMat);
    EXPECT_TRUE(Object("Ball/Trail").activeSelf());
    harness.RunFrames(3);
    EXPECT_GT(player().rigidbody->velocity().z, 0.0f) << "the ball rolls again";
}

TEST_F(RecoveryTest, OncePastAColourChangerEveryRecoveryGoesTwoBeforeItWhateverWasHit) {
    LoadCourse(Gate("Gate", 80.0f, "Red") + "," + Wall(120.0f, "Blue"));
    StartRun();
    PlaceBallBefore(80.0f);
    ASSERT_TRUE(harness.RunUntil([&] { return player().colorChanged; }, 1.0));
    ASSERT_TRUE(CrashOn(120.0f));
    harness.RunSeconds(1.5);
    // The wall at 120 was hit, yet the gate at 80 decides: ball at 78, camera at 76.
    player().Reset();
    ExpectNear(ball().position(), {0.0f, 1.25f, 78.0f});
    EXPECT_NEAR(camera().position().z, 76.0f, 1e-4f);
    EXPECT_EQ(BallMaterial(), Material("Red")) << "the ball keeps the colour it took";
}

TEST_F(RecoveryTest, AfterTwoGatesInARowTheRecoveryGoesBeforeTheSecond) {
    LoadCourse(Gate("First", 80.0f, "Red") + "," + Gate("Second", 90.0f, "Yellow") + "," + Wall(120.0f, "Blue"));
    StartRun();
    PlaceBallBefore(80.0f);
    // Waiting for the material itself tells which of the two gates was taken.
    ASSERT_TRUE(harness.RunUntil([&] { return game().playerMat == Material("Red"); }, 1.0));
    PlaceBallBefore(90.0f);
    ASSERT_TRUE(harness.RunUntil([&] { return game().playerMat == Material("Yellow"); }, 1.0));
    EXPECT_EQ(BallMaterial(), Material("Yellow"));
    ASSERT_TRUE(CrashOn(120.0f));
    harness.RunSeconds(1.5);
    player().Reset();
    ExpectNear(ball().position(), {0.0f, 1.25f, 88.0f});
}

}  // namespace
}  // namespace zen::test
