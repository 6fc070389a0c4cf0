// The bot's reading of the course and its choice of line, on small courses of the ball-and-course
// fixture: the lane of the ball's colour, the colour a gate ahead will give, coins, a patrol learnt
// by watching it, and a row with no way through.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/CourseFixture.h"
#include "tools/autoplay/CourseView.h"
#include "tools/autoplay/LanePlanner.h"

namespace zen::test {
namespace {

using autoplay::CourseView;
using autoplay::LanePlanner;
using autoplay::Plan;

/// Three panels across the 14-wide course at `z`, left to right.
std::string Row(float z, const std::vector<std::string>& colours) {
    std::string row;
    const float width = 14.0f / float(colours.size());
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const float x = -7.0f + width * (float(i) + 0.5f);
        row += (i ? ", " : "") + CourseObject("Panel " + std::to_string(z) + "-" + std::to_string(i), "PassThrough",
                                              {x, 0.5f, z})
                                     .Coloured(colours[i])
                                     .Size({width - 0.1f, 1.5f, 0.35f})
                                     .Json();
    }
    return row;
}

std::string Gate(float z, const std::string& colour) {
    return CourseObject("Gate", "ColorChanger", {0.0f, 0.5f, z})
        .With(R"({"type": "ColourChanger", "ballColor": "materials/)" + colour + R"("})")
        .Size({16.0f, 4.0f, 0.8f})
        .Json();
}

std::string Coin(float x, float z) {
    return CourseObject("Coin " + std::to_string(z), "Coin", {x, 0.5f, z}).Size({0.8f, 0.8f, 0.8f}).Json();
}

class LanePlannerTest : public CourseTest {
protected:
    /// Loads the course and looks at it for `seconds`, as the bot does every frame.
    void Watch(const std::string& course, double seconds = 0.0) {
        LoadCourse(course);
        view.Scan(Object("LevelSpawner").transform().GetChild(0).gameObject());
        const int frames = int(seconds / Harness::kFrameTime);
        for (int i = 0; i <= frames; ++i) {
            if (i > 0) harness.RunFrames(1);
            view.Watch(-10.0f, 60.0f, float(Harness::kFrameTime));
        }
    }

    [[nodiscard]] Plan PlanAt(engine::Vector3 ball) {
        return planner.Choose(view, ball, 0.5f, game().playerMat, 6.0f);
    }

    CourseView view;
    LanePlanner planner;
};

struct LineCase {
    const char* name;
    std::string course;
    engine::Vector3 ball;
    float lo, hi;  // where the target must lie
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class LineChoiceTest : public LanePlannerTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineChoiceTest, SteersIntoTheOpenLane) {
    const LineCase& c = GetParam();
    Watch(c.course);
    ASSERT_EQ(game().playerMat, Material("Blue")) << "the fixture's ball starts blue";
    const Plan plan = PlanAt(c.ball);
    EXPECT_TRUE(plan.found);
    EXPECT_GE(plan.targetX, c.lo);
    EXPECT_LE(plan.targetX, c.hi);
}

INSTANTIATE_TEST_SUITE_P(
    Courses, LineChoiceTest,
    ::testing::Values(
        // Just before the row the ball must already be inside the right-hand third (x from 2.33).
        LineCase{"OwnColourOnTheRight", Row(10, {"Red", "Red", "Blue"}), {-4.0f, 0.5f, 8.5f}, 2.9f, 6.5f},
        LineCase{"OwnColourOnTheLeft", Row(10, {"Blue", "Green", "Red"}), {4.0f, 0.5f, 8.5f}, -6.5f, -2.9f},
        // Past the gate the ball is red: the blue lanes close and the red one opens, so the ball
        // already in the red lane stays there.
        LineCase{"ColourOfTheGateAhead", Gate(8, "Red") + ", " + Row(10, {"Red", "Blue", "Blue"}),
                 {-4.0f, 0.5f, 6.5f}, -6.5f, -2.9f},
        // Nothing in the way: the coins decide.
        LineCase{"CoinsOnTheWay", Coin(4, 3) + ", " + Coin(4, 4) + ", " + Coin(4, 5), {0.0f, 0.5f, 0.0f}, 0.4f,
                 6.5f}),
    [](const ::testing::TestParamInfo<LineCase>& param) { return std::string(param.param.name); });

TEST_F(LanePlannerTest, CountsTheOpenLanesWhereTheBallIs) {
    Watch(Row(10, {"Red", "Red", "Blue"}));
    // The blue third spans x 2.33 to 7; kept clear of the red panel, lanes at x 4 and 6 are open.
    EXPECT_EQ(PlanAt({5.0f, 0.5f, 10.0f}).safeLanes, 2);
    EXPECT_EQ(PlanAt({0.0f, 0.5f, 2.0f}).safeLanes, LanePlanner::kLanes);
}

TEST_F(LanePlannerTest, AWallOfAnotherColourLeavesNoLine) {
    Watch(Row(10, {"Red", "Green", "Red"}));
    const Plan plan = PlanAt({0.0f, 0.5f, 5.0f});
    EXPECT_FALSE(plan.found);
    EXPECT_EQ(PlanAt({0.0f, 0.5f, 10.0f}).safeLanes, 0);
}

// A red block patrols the left half; watching it long enough shows its whole sweep, and the line
// keeps to the right of it even while the block is at the far left.
TEST_F(LanePlannerTest, APatrolIsAvoidedOverTheWholeSweepItWasSeenIn) {
    const std::string patrol = CourseObject("Patrol", "Obstacle", {-4.0f, 0.5f, 12.0f})
                                   .Coloured("Red")
                                   .Size({2.0f, 1.0f, 1.0f})
                                   .With(R"({"type": "ObstacleMotor", "moveSpeed": 6, "rightLimiter": -1,
                                             "leftLimiter": -6, "moveRight": true})")
                                   .Json();
    Watch(patrol, 3.0);
    ASSERT_EQ(view.hazards().size(), 1u);
    const autoplay::Span seen = view.hazards()[0].swept.x;
    EXPECT_LE(seen.lo, -6.5f);
    EXPECT_GE(seen.hi, -0.5f);
    const Plan plan = PlanAt({-3.0f, 0.5f, 10.5f});
    EXPECT_TRUE(plan.found);
    EXPECT_GE(plan.targetX, 0.0f);
}

}  // namespace
}  // namespace zen::test
