/*
 * Loads small scenes with an Animator, switches its bool parameters and compares the object's
 * transform after a counted number of frames. The expected values rest on 60 frames a second, so
 * 15 frames are a quarter second. Linear clips make the halfway values easy to work out. The cases
 * cover playing forward and back, disabling, looping and an unknown parameter.
 */
#include "platform/ui/Animator.h"
#include "tests/ui/UiFixture.h"

namespace zen::test {
namespace {

using engine::Vector3;

// Two clips of different length share Show, so one parameter drives both scale and position; Spin
// is separate, to show that parameters don't affect each other.
constexpr const char* kPopupScene = R"({"objects": [
    {"name": "Popup", "transform": {"position": [0, -100, 0]}, "components": [
        {"type": "Animator", "clips": [
            {"parameter": "Show", "kind": "Scale", "to": [2, 2, 1], "duration": 0.5, "ease": "linear"},
            {"parameter": "Show", "kind": "Position", "to": [0, 0, 0], "duration": 0.25, "ease": "easeOutBack"},
            {"parameter": "Spin", "kind": "Rotation", "to": [0, 0, 90], "duration": 0.5, "ease": "linear"}]}]}
]})";

// For values caught in the middle of a clip, where float rounding rules out an exact match; clip
// ends are mostly compared exactly.
void ExpectNear(Vector3 actual, Vector3 expected, const char* when) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << when << " axis " << i;
}

TEST_F(UiTest, ABoolParameterPlaysItsClipsForwardAndBackToTheirRest) {
    harness.LoadSceneText(kPopupScene);
    auto& animator = Get<ui::Animator>("Popup");
    const engine::Transform& t = Object("Popup").transform();
    harness.RunFrames(1);
    EXPECT_EQ(t.localScale(), Vector3(1));

    animator.SetBool("Show", true);
    EXPECT_TRUE(animator.GetBool("Show"));
    EXPECT_FALSE(animator.GetBool("Spin"));
    harness.RunFrames(15);  // a quarter second: halfway through the scale, at the end of the move
    ExpectNear(t.localScale(), {1.5f, 1.5f, 1.0f}, "halfway");
    // The move overshoots on its way because of easeOutBack, yet must land exactly on its target.
    EXPECT_EQ(t.localPosition(), Vector3(0));
    harness.RunFrames(15);
    EXPECT_EQ(t.localScale(), Vector3(2, 2, 1));

    animator.SetBool("Show", false);
    harness.RunFrames(15);
    ExpectNear(t.localScale(), {1.5f, 1.5f, 1.0f}, "halfway back");
    harness.RunFrames(15);
    EXPECT_EQ(t.localScale(), Vector3(1));
    // The rest position is the one the scene gave, not the origin.
    EXPECT_EQ(t.localPosition(), Vector3(0, -100, 0));
    EXPECT_EQ(t.localEulerAngles(), Vector3(0));

    animator.SetBool("Spin", true);
    harness.RunFrames(30);
    ExpectNear(t.localEulerAngles(), {0, 0, 90}, "spun");
}

// SetBool on a disabled animator is dropped, not stored for later: GetBool still answers false
// after it.
TEST_F(UiTest, ADisabledAnimatorTakesNoParametersAndPlaysNothing) {
    harness.LoadSceneText(kPopupScene);
    auto& animator = Get<ui::Animator>("Popup");
    const engine::Transform& t = Object("Popup").transform();
    animator.SetEnabled(false);
    animator.SetBool("Show", true);
    harness.RunFrames(30);
    EXPECT_FALSE(animator.GetBool("Show"));
    EXPECT_EQ(t.localScale(), Vector3(1));

    // Switched off halfway, it stops where it is; switched on again, it carries on.
    animator.SetEnabled(true);
    // Set again because the earlier call was ignored while the animator was disabled.
    animator.SetBool("Show", true);
    harness.RunFrames(15);
    animator.SetEnabled(false);
    harness.RunFrames(30);
    ExpectNear(t.localScale(), {1.5f, 1.5f, 1.0f}, "while disabled");
    animator.SetEnabled(true);
    // 15 frames before the pause and 15 after make up the whole half second, so the 30 disabled
    // frames didn't count.
    harness.RunFrames(15);
    EXPECT_EQ(t.localScale(), Vector3(2, 2, 1));
}

// One leg of the loop lasts the clip's duration, so a full pulse from 1 to 2 and back takes 60
// frames.
TEST_F(UiTest, ALoopingClipPulsesWhileItsParameterHoldsAndSettlesBackAtRest) {
    harness.LoadSceneText(R"({"objects": [{"name": "Cell", "components": [{"type": "Animator", "clips": [
        {"parameter": "Pulse", "kind": "Scale", "to": [2, 2, 1], "duration": 0.5, "ease": "linear", "loop": true}]}]}]})");
    auto& animator = Get<ui::Animator>("Cell");
    const engine::Transform& t = Object("Cell").transform();
    animator.SetBool("Pulse", true);
    for (const float expected : {2.0f, 1.0f, 2.0f, 1.0f}) {  // up, down, up, down: half a second each
        harness.RunFrames(30);
        ExpectNear(t.localScale(), {expected, expected, 1.0f}, "pulse");
    }
    harness.RunFrames(15);
    ExpectNear(t.localScale(), {1.5f, 1.5f, 1.0f}, "rising again");

    // Released at 1.5 on the way up, the scale needs just 15 frames to return to 1. The 60 frames
    // after that show that no new pulse starts.
    animator.SetBool("Pulse", false);
    harness.RunFrames(15);
    EXPECT_EQ(t.localScale(), Vector3(1));
    harness.RunFrames(60);
    EXPECT_EQ(t.localScale(), Vector3(1));
}

TEST_F(UiTest, AnUnknownAnimatorParameterIsReported) {
    harness.LoadSceneText(kPopupScene);
    Get<ui::Animator>("Popup").SetBool("Hide", true);
    EXPECT_EQ(Errors(), std::vector<std::string>{"Animator 'Popup': no parameter 'Hide'"});
    EXPECT_FALSE(Get<ui::Animator>("Popup").GetBool("Hide"));
}

}  // namespace
}  // namespace zen::test
