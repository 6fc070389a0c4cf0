/*
 * Places each kind of moving course part in a level built from JSON, steps frames and compares
 * positions, rotations, flags, velocities and logged errors with values worked out by hand. The
 * patrol tests run once for each of two component types, through a parameter that carries their
 * field names and a way to reach their flags. RunFrames advances by the fixed kFrame, while the
 * spinner tests pass their own frame lengths to Tick to tell motion per frame from motion per
 * second. Loading a course already runs its first frame, so measurements start from the state
 * after that frame, not from the authored one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "ball_course/CirculatMover.h"
#include "ball_course/FallingWall.h"
#include "ball_course/ForceEffector.h"
#include "ball_course/ObstacleMotor.h"
#include "ball_course/ScalingObstacle.h"
#include "ball_course/UpdownMoveObstacle.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Animator.h"
#include "tests/support/CourseFixture.h"

namespace zen::test {
namespace {

// Sixty frames make a second here, so a patrol at speed 6 covers 0.1 units in a frame.
constexpr float kFrame = static_cast<float>(Harness::kFrameTime);

// Takes the components as comma-separated JSON objects without enclosing brackets, so one string
// can give an object several of them.
std::string Motor(const std::string& name, engine::Vector3 position, const std::string& components) {
    return CourseObject(name, "Untagged", position).With(components).Json();
}

/// The turn from `before` to `after`, about the object's own axes.
[[nodiscard]] engine::Quaternion Turn(engine::Quaternion before, engine::Quaternion after) {
    // Since after equals before times the turn, the inverse has to stand on the left. On the right
    // it would give the turn about the parent's axes.
    return glm::inverse(before) * after;
}

// A quaternion and its negative are the same rotation, so only the size of the dot product counts.
// The tolerance lets through a difference of about half a degree, because the dot product is the
// cosine of half the angle.
void ExpectSameRotation(engine::Quaternion actual, engine::Quaternion expected) {
    EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-5f)
        << "got euler " << engine::EulerAngles(actual).x << ", " << engine::EulerAngles(actual).y << ", "
        << engine::EulerAngles(actual).z;
}

// --- Patrols: both motors share one behaviour, along x and along y ---

struct PatrolKind {
    // Serves as the component type in the JSON and as the test name suffix, so it must be a plain
    // identifier.
    std::string type;
    // These are JSON keys and must match the components' spelling exactly, including the capital
    // in "UpLimiter".
    std::string forwardLimit, backwardLimit, forwardFlag, backwardFlag;
    // Index into a Vector3: 0 for x, 1 for y.
    int axis;
    // Returns a reference into the live component, so the tests see the flag as it stands at each
    // call.
    bool& (*flag)(engine::GameObject&, bool forward);
};

std::ostream& operator<<(std::ostream& out, const PatrolKind& kind) { return out << kind.type; }

// The member pointers are template arguments, so each instance is an ordinary function without
// captures and fits the plain function pointer in PatrolKind. The object must carry a T, as the
// lookup is not checked for null.
template <class T, bool T::*Forward, bool T::*Backward>
bool& FlagOf(engine::GameObject& o, bool forward) {
    T& motor = *o.GetComponent<T>();
    return forward ? motor.*Forward : motor.*Backward;
}

const PatrolKind kSideToSide{"ObstacleMotor",
                             "rightLimiter",
                             "leftLimiter",
                             "moveRight",
                             "moveLeft",
                             0,
                             FlagOf<ObstacleMotor, &ObstacleMotor::moveRight, &ObstacleMotor::moveLeft>};
// Up counts as forward here, as right does for the other kind, so the tests can speak of forward
// and backward alone.
const PatrolKind kUpDown{"UpdownMoveObstacle",
                         "UpLimiter",
                         "downLimiter",
                         "moveUp",
                         "moveDown",
                         1,
                         FlagOf<UpdownMoveObstacle, &UpdownMoveObstacle::moveUp, &UpdownMoveObstacle::moveDown>};

class PatrolTest : public CourseTest, public ::testing::WithParamInterface<PatrolKind> {
protected:
    /// A patrol object of the kind under test at `start` (world, on the patrol's axis), moving at 6.
    [[nodiscard]] std::string Patrol(const std::string& name, float start, float forwardLimit, float backwardLimit,
                                     bool forward, bool backward, const std::string& extra = "") const {
        const PatrolKind& kind = GetParam();
        engine::Vector3 position{0.0f, 3.0f, 50.0f};
        // Overwrites just the patrol's own axis; the other two coordinates keep the common values.
        position[kind.axis] = start;
        // snprintf cuts off text that does not fit, which would leave broken JSON, so a longer
        // extra needs a larger buffer. The extra text follows the last flag directly and must
        // begin with a comma.
        char json[320];
        std::snprintf(json, sizeof json, R"({"type": "%s", "moveSpeed": 6, "%s": %g, "%s": %g, "%s": %s, "%s": %s%s})",
                      kind.type.c_str(), kind.forwardLimit.c_str(), forwardLimit, kind.backwardLimit.c_str(),
                      backwardLimit, kind.forwardFlag.c_str(), forward ? "true" : "false", kind.backwardFlag.c_str(),
                      backward ? "true" : "false", extra.c_str());
        return Motor(name, position, json);
    }
    /// Loads one patrol and runs its first frame.
    engine::GameObject& LoadPatrol(float start, float forwardLimit, float backwardLimit, bool forward, bool backward,
                                   const std::string& extra = "") {
        LoadCourse(Patrol("Patrol", start, forwardLimit, backwardLimit, forward, backward, extra));
        return LevelObject("Patrol");
    }
    // Reads the world position, because that is what the limits are compared with, even for a
    // rotated patrol.
    [[nodiscard]] float Along(engine::GameObject& o) { return o.transform().position()[GetParam().axis]; }
    bool& Forward(engine::GameObject& o) { return GetParam().flag(o, true); }
    bool& Backward(engine::GameObject& o) { return GetParam().flag(o, false); }
};

TEST_P(PatrolTest, MovesAtItsSpeedPerSecondAndStartsMovingEvenWhenContentSaysItMayNot) {
    engine::GameObject& patrol = LoadPatrol(0.0f, 100.0f, -100.0f, true, false, R"(, "canMove": false)");
    // Loading has already moved the patrol by 0.1, so the distance over the next 30 frames is
    // measured from here: 30 steps of 0.1 make 3.
    const float first = Along(patrol);
    EXPECT_NEAR(first, 6.0f * kFrame, 1e-5f) << "the first frame already moves";
    harness.RunFrames(30);
    EXPECT_NEAR(Along(patrol) - first, 3.0f, 1e-3f) << "6 units a second for half a second";
}

TEST_P(PatrolTest, TurnsAtBothLimitsAndStaysWithinOneStepOfThem) {
    engine::GameObject& patrol = LoadPatrol(0.0f, 1.0f, -1.0f, true, false);
    float low = Along(patrol), high = Along(patrol);
    int turns = 0;
    bool wasForward = Forward(patrol);
    // 240 frames at 0.1 make 24 units of travel, or about 12 runs of 2 units, so the bound of 6
    // turns below leaves plenty of room.
    for (int frame = 0; frame < 240; ++frame) {
        harness.RunFrames(1);
        low = std::min(low, Along(patrol));
        high = std::max(high, Along(patrol));
        // An assertion, not an expectation, so a broken flag pair stops the test at its first bad
        // frame instead of failing in each one after it.
        ASSERT_NE(Forward(patrol), Backward(patrol)) << "exactly one direction at a time, frame " << frame;
        if (Forward(patrol) != wasForward) ++turns;
        wasForward = Forward(patrol);
    }
    // One step is 0.1, so the highest point must lie between 0.9 and 1.1. This catches a patrol
    // that turns too early as well as one that runs past its limit.
    const float step = 6.0f * kFrame;
    EXPECT_GE(high, 1.0f - step);
    EXPECT_LE(high, 1.0f + step);
    EXPECT_LE(low, -1.0f + step);
    EXPECT_GE(low, -1.0f - step);
    EXPECT_GE(turns, 6) << "4 seconds of 2-unit runs at 6 a second";
}

TEST_P(PatrolTest, StartingBeyondTheForwardLimitFlipsOnTheFirstFrameAndStepsBackInIt) {
    // The patrol steps from 5 to 5.1, finds itself past 2, flips and takes its backward step in
    // the same frame, ending at 5 again. It is not snapped to the limit: the next frame brings it
    // to 4.9.
    engine::GameObject& patrol = LoadPatrol(5.0f, 2.0f, -2.0f, true, false);
    EXPECT_NEAR(Along(patrol), 5.0f, 1e-5f) << "the first frame stepped out and straight back";
    EXPECT_FALSE(Forward(patrol));
    EXPECT_TRUE(Backward(patrol));
    harness.RunFrames(1);
    EXPECT_NEAR(Along(patrol), 5.0f - 6.0f * kFrame, 1e-5f);
}

TEST_P(PatrolTest, StandsStillWithCrossedLimitsBothFlagsOrNoFlag) {
    struct Case {
        const char* name;
        float forwardLimit, backwardLimit;
        bool forward, backward;
    };
    const Case cases[] = {
        {"Crossed", -1.0f, 1.0f, true, false},  // forward limit below the backward one, object between
        {"Both", 1.0f, -1.0f, true, true},      // the two steps cancel until a limit flips them
        {"Neither", 1.0f, -1.0f, false, false},
    };
    std::string level;
    for (const Case& c : cases)
        level +=
            (level.empty() ? "" : ",") + Patrol(c.name, 0.0f, c.forwardLimit, c.backwardLimit, c.forward, c.backward);
    LoadCourse(level);
    // With crossed limits, each point between them is past both, so a step out flips the direction
    // and the step back flips it again, and the frame ends where it began.
    harness.RunFrames(60);
    for (const Case& c : cases) EXPECT_NEAR(Along(LevelObject(c.name)), 0.0f, 1e-4f) << c.name;
}

TEST_P(PatrolTest, ARotatedPatrolMovesAlongItsOwnAxisButTurnsAtTheWorldLimit) {
    const PatrolKind& kind = GetParam();
    engine::GameObject& patrol = LoadPatrol(0.0f, 1.0f, -100.0f, true, false);
    // Tilted 60 degrees, the own axis covers half a unit of the world axis per unit travelled.
    patrol.transform().SetEulerAngles(kind.axis == 0 ? engine::Vector3{0, -60, 0} : engine::Vector3{60, 0, 0});
    // Read after the first frame, so the 0.1 already covered before the tilt does not count as
    // movement along the tilted axis.
    const engine::Vector3 start = patrol.transform().position();
    const engine::Vector3 ownAxis = patrol.transform().rotation() * (kind.axis == 0 ? engine::kRight : engine::kUp);
    // The cosine of 60 degrees is 0.5. The distances below depend on it, so the test stops here if
    // the tilt came out differently.
    ASSERT_NEAR(ownAxis[kind.axis], 0.5f, 1e-5f);

    harness.RunFrames(12);  // 1.2 units along the own axis, only 0.6 along the world one: no turn yet
    const engine::Vector3 moved = patrol.transform().position() - start;
    EXPECT_NEAR(glm::length(moved), 12 * 6.0f * kFrame, 1e-3f);
    EXPECT_NEAR(glm::dot(glm::normalize(moved), ownAxis), 1.0f, 1e-4f);
    // The patrol is at about 0.7 on the world axis, 0.1 from the first frame plus 0.6 since. Had
    // the limit been measured along its own axis, 1.3 units of travel would have turned it
    // already.
    EXPECT_TRUE(Forward(patrol));

    // The remaining 0.3 takes about six frames at 0.05 each, so one second is ample. The turn
    // comes somewhere from 1 to just under 1.05, and the step back of 0.05 leaves the patrol
    // between 0.95 and 1.
    ASSERT_TRUE(harness.RunUntil([&] { return Backward(patrol); }, 1.0));
    // Turned on reaching world value 1, and stepped back half a frame's travel in that frame.
    EXPECT_GE(Along(patrol), 1.0f - 6.0f * kFrame * 0.5f);
    EXPECT_LT(Along(patrol), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Motors, PatrolTest, ::testing::Values(kSideToSide, kUpDown),
                         [](const ::testing::TestParamInfo<PatrolKind>& param) { return param.param.type; });

// --- Spinners and circlers: which steps follow the frame time and which do not ---

class SpinnerTest : public CourseTest {
protected:
    /// One frame of `frameTime` seconds; returns the object's turn in it.
    engine::Quaternion TurnInOneFrame(engine::GameObject& o, double frameTime) {
        // A tick moves the whole scene and not just this object, so the starting rotation is read
        // right before it and never carried over from an earlier call.
        const engine::Quaternion before = o.transform().localRotation();
        // Goes to the engine directly, because RunFrames would use the harness's fixed frame time.
        harness.engine().Tick(frameTime);
        return Turn(before, o.transform().localRotation());
    }
};

TEST_F(SpinnerTest, RollersTurnAFixedStepPerFrameWhileTheCubeTurnsPerSecond) {
    LoadCourse(Motor("Left", {-3, 1, 40}, R"({"type": "LeftMover"})") + "," +
               Motor("Right", {3, 1, 40}, R"({"type": "RightMover"})") + "," +
               Motor("Cube", {0, 1, 40}, R"({"type": "RotatorCube", "rotatingSpeed": 2})"));
    // A roller's step ignores the frame time: LeftMover turns 450 degrees a second at 30 frames, 900 at 60.
    for (const double frameTime : {1.0 / 30.0, 1.0 / 60.0}) {
        SCOPED_TRACE(frameTime);
        ExpectSameRotation(TurnInOneFrame(LevelObject("Left"), frameTime), engine::Euler({0, 0, -15}));
        ExpectSameRotation(TurnInOneFrame(LevelObject("Right"), frameTime), engine::Euler({0, 0, 15}));
        // Gives 2 degrees for a thirtieth of a second and 1 degree for a sixtieth, far enough
        // apart for the rotation check to tell them from each other.
        const float cubeDegrees = 30.0f * 2.0f * static_cast<float>(frameTime);
        ExpectSameRotation(TurnInOneFrame(LevelObject("Cube"), frameTime), engine::Euler({0, cubeDegrees, 0}));
    }
}

TEST_F(SpinnerTest, CirculatMoverTakesAFixedStepPerFrameWhoseDirectionTurnsWithTime) {
    LoadCourse(Motor("Circler", {0, 1, 40}, R"({"type": "CirculatMover", "moveSpeed": 10, "mover": 3})"));
    engine::GameObject& circler = LevelObject("Circler");
    auto* motor = circler.GetComponent<CirculatMover>();
    // The content asks for 3, so a value of about 0.0133 after one frame shows that the phase was
    // reset before it first advanced.
    EXPECT_NEAR(motor->mover, 0.8f * kFrame, 1e-6f) << "the phase starts at 0 whatever the content says";
    // About 0.1745 units in each frame, however long the frame is.
    const float stepLength = 10.0f * 0.017453292f;
    for (const double frameTime : {1.0 / 30.0, 1.0 / 60.0, 1.0 / 120.0}) {
        SCOPED_TRACE(frameTime);
        const float phase = motor->mover;
        const engine::Vector3 before = circler.transform().position();
        harness.engine().Tick(frameTime);
        EXPECT_NEAR(motor->mover - phase, 0.8f * static_cast<float>(frameTime), 1e-6f);
        const engine::Vector3 step = circler.transform().position() - before;
        EXPECT_NEAR(glm::length(step), stepLength, 1e-5f) << "the step does not follow the frame time";
        // Uses the phase after the tick, since the motor advances it before it moves. With the
        // earlier phase, x would be off by up to about 0.005 at the longest frame, far beyond the
        // tolerance.
        EXPECT_NEAR(step.x, std::sin(motor->mover) * stepLength, 1e-5f);
        EXPECT_NEAR(step.z, std::cos(motor->mover) * stepLength, 1e-5f);
        EXPECT_NEAR(step.y, 0.0f, 1e-6f);
    }
}

// --- Proximity triggers: they act on distance alone, before the run starts too ---

class ProximityTest : public CourseTest {
protected:
    /// Puts the ball at `z` on the centre line, at its own height.
    void BallAt(float z) {
        ball().SetPosition({0.0f, 0.5f, z});
        // The triggers look at the distance while a frame runs, so moving the ball has no effect
        // until then.
        harness.RunFrames(1);
    }
};

TEST_F(ProximityTest, ScalingObstacleStartsItsAnimationInsideTheDistanceAndKeepsItStarted) {
    LoadCourse(Motor("Grower", {0, 0.5f, 20},
                     R"({"type": "Animator", "clips": [{"parameter": "Start", "to": [2, 2, 2], "duration": 0.5}]},
                        {"type": "ScalingObstacle", "updateDistance": 5})"));
    engine::GameObject& grower = LevelObject("Grower");
    auto* animator = grower.GetComponent<ui::Animator>();
    harness.RunFrames(30);
    EXPECT_FALSE(animator->GetBool("Start")) << "the ball is 20 away";
    // Ball and obstacle share x and height, so the distance is just 20 - 15 = 5. The comparison is
    // strict, and the next position, 4.5 away, is the first one inside.
    BallAt(15.0f);
    EXPECT_FALSE(animator->GetBool("Start")) << "exactly at the distance is not inside it";
    BallAt(15.5f);
    EXPECT_TRUE(animator->GetBool("Start"));
    BallAt(0.0f);
    // A full second is twice the clip's 0.5, so the scale must have reached its end value. The
    // ball is far off again by now, which shows that leaving does not stop the animation.
    harness.RunFrames(60);
    EXPECT_TRUE(animator->GetBool("Start")) << "never set back";
    EXPECT_NEAR(grower.transform().localScale().x, 2.0f, 1e-4f) << "the animation played to its end";
    // The run was never started, so the trigger cannot depend on it.
    EXPECT_FALSE(game().gameIsRunning);
    EXPECT_TRUE(harness.Errors().empty());
}

TEST_F(ProximityTest, FallingWallDropsOnceWhenTheBallComesNearAndNeverStopsFalling) {
    LoadCourse(Motor("Wall", {0, 3, 20},
                     R"({"type": "Rigidbody", "isKinematic": true}, {"type": "FallingWall", "distanceToCheck": 6})"));
    engine::GameObject& wall = LevelObject("Wall");
    auto* body = wall.GetComponent<physics::Rigidbody>();
    // The body is kinematic from the start, so gravity does not move the wall until the trigger
    // lets it go.
    harness.RunFrames(30);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_NEAR(wall.transform().position().y, 3.0f, 1e-5f) << "held in place before the ball comes";
    // The height counts as well: 4 along z and 2.5 up give about 4.7, which is inside the distance
    // of 6.
    BallAt(16.0f);  // 4.7 away
    EXPECT_FALSE(body->isKinematic());
    harness.RunFrames(5);
    EXPECT_FALSE(body->isKinematic()) << "still near: the wall stays let go";
    BallAt(0.0f);
    harness.RunFrames(30);
    EXPECT_FALSE(body->isKinematic()) << "the ball moving away does not hold the wall again";
    EXPECT_LT(wall.transform().position().y, 2.0f) << "half a second of falling";
}

TEST_F(ProximityTest, ForceEffectorPushesExactlyOnceTowardsTheBallWhileTheBallStaysNear) {
    // Gravity is off for both bodies, so a change of velocity can only come from the push. The
    // first stands 3 from the ball and the second 80, beyond its reach of 50.
    LoadCourse(Motor("Pusher", {0, 0.5f, 3},
                     R"({"type": "Rigidbody", "mass": 2, "useGravity": false},
                        {"type": "ForceEffector", "forceSpeed": 4, "maxDistancetoPlayer": 50})") +
               "," +
               Motor("Far", {0, 0.5f, 80},
                     R"({"type": "Rigidbody", "useGravity": false},
                        {"type": "ForceEffector", "forceSpeed": 4, "maxDistancetoPlayer": 50})"));
    harness.RunFrames(60);
    engine::GameObject& pusher = LevelObject("Pusher");
    // The push clears this flag, and that is what keeps it from being repeated; a push in each of
    // the 60 frames would add up to 120 units a second.
    EXPECT_FALSE(pusher.GetComponent<ForceEffector>()->canMove);
    // One impulse of 4 on 2 kg: 2 units a second against +z, however many frames the ball was near.
    const engine::Vector3 velocity = pusher.GetComponent<physics::Rigidbody>()->velocity();
    EXPECT_NEAR(velocity.z, -2.0f, 1e-3f);
    EXPECT_NEAR(velocity.x, 0.0f, 1e-4f);
    EXPECT_NEAR(velocity.y, 0.0f, 1e-4f);

    engine::GameObject& far = LevelObject("Far");
    // The flag is still set, so the single push has not been used up by frames in which the ball
    // was too far away.
    EXPECT_TRUE(far.GetComponent<ForceEffector>()->canMove);
    EXPECT_EQ(far.GetComponent<physics::Rigidbody>()->velocity(), engine::Vector3(0.0f));
}

// --- Laser ---

class LaserTest : public CourseTest {};

TEST_F(LaserTest, LaserDrawsItsBeamBetweenItsEndPointsAndFollowsThem) {
    // The authored width of 1 and the single point both differ from what is expected below, so the
    // checks can pass only if the laser sets them itself. The end points stand apart from the
    // laser, which shows that the beam uses world positions.
    LoadCourse(Motor("Laser", {0, 1, 30},
                     R"({"type": "LineRenderer", "positions": [[0, 0, 0]], "startWidth": 1, "endWidth": 1},
                        {"type": "Laser", "startPoint": "Level 1/LaserStart", "endPoint": "Level 1/LaserEnd"})") +
               R"(, {"name": "LaserStart", "transform": {"position": [-3, 1, 30]}},
                    {"name": "LaserEnd", "transform": {"position": [3, 1.5, 30]}})");
    auto* line = LevelObject("Laser").GetComponent<render::LineRenderer>();
    EXPECT_EQ(line->startWidth, 0.2f);
    EXPECT_EQ(line->endWidth, 0.2f);
    // An assertion, because the second position is read below and would be out of range on a
    // shorter line.
    ASSERT_EQ(line->positionCount(), 2) << "a line authored with one point gets its second";
    EXPECT_EQ(line->positions[0], engine::Vector3(-3, 1, 30));
    EXPECT_EQ(line->positions[1], engine::Vector3(3, 1.5f, 30));

    // Moving an end after the start shows that the beam is read anew in later frames, not fixed
    // once when the laser wakes.
    LevelObject("LaserEnd").transform().SetPosition({4, 2, 35});
    harness.RunFrames(1);
    EXPECT_EQ(line->positions[1], engine::Vector3(4, 2, 35));
    EXPECT_TRUE(harness.Errors().empty());
}

// --- Content errors: one line naming the object, then the scene plays on ---

class MotorErrorsTest : public CourseTest {};

TEST_F(MotorErrorsTest, AMotorMissingWhatItNeedsReportsItOnceAndTheSceneRunsOn) {
    struct Case {
        const char* name;
        std::string components;
        // Holds the object's full path, so a match also proves that the error names the right
        // object and not just the right type.
        std::string message;
    };
    // The laser uses itself as both end points, so the LineRenderer is the only thing it lacks.
    // The last two cases keep a missing Animator apart from one that has no clip for "Start".
    const Case cases[] = {
        {"NoLine", R"({"type": "Laser", "startPoint": "Level 1/NoLine", "endPoint": "Level 1/NoLine"})",
         "Laser 'LevelSpawner/Level 1(Clone)/NoLine': the object has no LineRenderer"},
        {"NoPushBody", R"({"type": "ForceEffector", "forceSpeed": 4, "maxDistancetoPlayer": 50})",
         "ForceEffector 'LevelSpawner/Level 1(Clone)/NoPushBody': the object has no Rigidbody"},
        {"NoWallBody", R"({"type": "FallingWall", "distanceToCheck": 50})",
         "FallingWall 'LevelSpawner/Level 1(Clone)/NoWallBody': the object has no Rigidbody"},
        {"NoAnimator", R"({"type": "ScalingObstacle", "updateDistance": 50})",
         "ScalingObstacle 'LevelSpawner/Level 1(Clone)/NoAnimator': the object has no Animator"},
        {"NoStartClip",
         R"({"type": "Animator", "clips": [{"parameter": "Grow"}]}, {"type": "ScalingObstacle", "updateDistance": 50})",
         "ScalingObstacle 'LevelSpawner/Level 1(Clone)/NoStartClip': its Animator has no clip for the parameter "
         "'Start'"},
    };
    std::string level;
    for (const Case& c : cases) level += (level.empty() ? "" : ",") + Motor(c.name, {8, 0.5f, 10}, c.components);
    LoadCourse(level);
    harness.RunFrames(60);  // the ball is near all of them all the time
    for (const Case& c : cases) EXPECT_EQ(ErrorsContaining(c.message), 1) << c.name;
    // The total equals the number of cases, so an extra message of another kind fails here even
    // though the counts above would not notice it.
    EXPECT_EQ(harness.Errors().size(), std::size(cases)) << "nothing else complains, not even every frame";
}

TEST_F(MotorErrorsTest, TriggersThatCannotFindTheBallReportItOnce) {
    LoadCourse();
    // Neither way of finding the ball works for objects made from now on.
    ball().gameObject().tag = "Untagged";
    // ForceEffector looks for the tag, while the wall and the scaling obstacle go through this
    // pointer, so both ways have to be cut off before the objects are made.
    game().player = nullptr;
    engine::GameObject& pusher = Spawn("Pusher", "Untagged", {0, 0.5f, 2}, nullptr);
    // Each object gets the body or animator its trigger needs first, so that the missing ball is
    // the only thing left to report.
    pusher.AddComponent<physics::Rigidbody>();
    pusher.AddComponent<ForceEffector>();
    engine::GameObject& wall = Spawn("Wall", "Untagged", {2, 0.5f, 2}, nullptr);
    wall.AddComponent<physics::Rigidbody>().SetKinematic(true);
    wall.AddComponent<FallingWall>().distanceToCheck = 50.0f;
    engine::GameObject& grower = Spawn("Grower", "Untagged", {-2, 0.5f, 2}, nullptr);
    // Without a clip for "Start", the obstacle would complain about its animator instead of the
    // ball.
    grower.AddComponent<ui::Animator>().clips.push_back({.parameter = "Start"});
    grower.AddComponent<ScalingObstacle>().updateDistance = 50.0f;
    // Thirty frames give an error that repeats in each frame the chance to show up in the counts
    // of 1 below.
    harness.RunFrames(30);
    EXPECT_EQ(ErrorsContaining("ForceEffector 'Pusher': no object tagged \"Player\""), 1);
    EXPECT_EQ(ErrorsContaining("FallingWall 'Wall': no ball (GameManager.player)"), 1);
    EXPECT_EQ(ErrorsContaining("ScalingObstacle 'Grower': no ball (GameManager.player)"), 1);
    // A missing ball must not count as a near one: the wall stays held although its distance of 50
    // is generous.
    EXPECT_TRUE(wall.GetComponent<physics::Rigidbody>()->isKinematic());
}

}  // namespace
}  // namespace zen::test
