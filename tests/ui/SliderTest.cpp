/*
 * Checks that a slider keeps its value within its range, that its fill follows the value, and that
 * a held pointer drags it. The scene puts the fill inside a narrower fill area, and pointer
 * positions are measured against that area, not the slider's full width. Values set from code or
 * content are checked without running a frame, whereas pointer input needs one frame for each
 * step.
 */
#include <cmath>

#include "platform/ui/Slider.h"
#include "tests/ui/UiFixture.h"

namespace zen::test {
namespace {

// The slider spans x 170..370; its fill moves within the fill area, x 180..360.
std::string SliderScene(const std::string& fields) {
    // The extra fields come last, after a comma, so they must not be empty or begin with one. The
    // area is 200 - 20 = 180 pixels wide; the fill has no size of its own, so the x of its
    // anchorMax is the filled share.
    return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Volume", "components": [
            {"type": "RectTransform", "sizeDelta": [200, 20]},
            {"type": "Image"},
            {"type": "Slider", "fillRect": "Canvas/Volume/Fill Area/Fill", )" +
           fields + R"(}],
         "children": [{"name": "Fill Area", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, 0]}],
             "children": [{"name": "Fill", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "sizeDelta": [0, 0]},
                {"type": "Image", "raycastTarget": false}]}]}]}]}]})";
}

struct ValueCase {
    bool wholeNumbers;
    float set;
    float value;
};

TEST_F(UiTest, ASliderKeepsItsValueInRangeAndItsFillAtTheValue) {
    harness.LoadSceneText(SliderScene(R"("minValue": 0, "maxValue": 10)"));
    auto& slider = Get<ui::Slider>("Canvas/Volume");
    const auto& fill = Get<ui::RectTransform>("Canvas/Volume/Fill Area/Fill");
    // The order matters, because one slider goes through the cases: NAN is refused and leaves the
    // 3.75 of the case before it. In whole mode 3.4 rounds to 3 and 9.6 to 10, while 12.5 is held
    // at the maximum.
    const ValueCase cases[] = {
        {false, -5.0f, 0.0f}, {false, 15.0f, 10.0f}, {false, 3.75f, 3.75f}, {false, NAN, 3.75f},
        {true, 3.4f, 3.0f},   {true, 9.6f, 10.0f},   {true, 12.5f, 10.0f},
    };
    for (const ValueCase& c : cases) {
        // Set before the value, so that the value is rounded, or not, by this case's own mode.
        slider.SetWholeNumbers(c.wholeNumbers);
        slider.SetValue(c.set);
        EXPECT_EQ(slider.value(), c.value) << c.set << (c.wholeNumbers ? " whole" : "");
        EXPECT_FLOAT_EQ(slider.normalizedValue(), c.value / 10.0f);
        EXPECT_FLOAT_EQ(fill.anchorMax.x, c.value / 10.0f);
    }
    EXPECT_EQ(fill.anchorMin.x, 0.0f);
    // The last case left the value at 10, so narrowing the range has to pull it down to 5.
    slider.SetRange(0.0f, 5.0f);
    EXPECT_EQ(slider.value(), 5.0f);
}

TEST_F(UiTest, ContentSliderValuesAreClampedAndAReversedRangeIsReported) {
    harness.LoadSceneText(SliderScene(R"("minValue": 10, "maxValue": 0, "value": 14)"));
    const auto& slider = Get<ui::Slider>("Canvas/Volume");
    EXPECT_EQ(slider.minValue(), 0.0f);
    EXPECT_EQ(slider.maxValue(), 10.0f);
    // The 14 is clamped against the swapped range 0..10. Clamping logs nothing: the swap is the
    // one error expected below.
    EXPECT_EQ(slider.value(), 10.0f);
    EXPECT_EQ(Get<ui::RectTransform>("Canvas/Volume/Fill Area/Fill").anchorMax.x, 1.0f);
    EXPECT_EQ(Errors(),
              std::vector<std::string>{"Slider 'Canvas/Volume': minValue 10 is above maxValue 0; they are swapped"});
}

TEST_F(UiTest, ASliderFollowsTheHeldPointerAlongItsFillArea) {
    harness.LoadSceneText(SliderScene(R"("minValue": 0, "maxValue": 10, "value": 5)"));
    const auto& slider = Get<ui::Slider>("Canvas/Volume");
    // (225 - 180) / 180 is 0.25 of the range, so 2.5. Measured over the slider's full width it
    // would be 55 / 200, or 2.75.
    harness.PointerDown({225, 480});
    harness.RunFrames(1);
    EXPECT_FLOAT_EQ(slider.value(), 2.5f);
    harness.PointerMove({315, 480});
    harness.RunFrames(1);
    EXPECT_FLOAT_EQ(slider.value(), 7.5f);
    // Past the area's right end at 360, so the value stops at the maximum. The drag goes on
    // although the pointer has left the slider.
    harness.PointerMove({400, 300});  // off the slider, still held
    harness.RunFrames(1);
    EXPECT_EQ(slider.value(), 10.0f);
    harness.PointerUp({400, 300});
    harness.RunFrames(1);
    // Still following, the slider would drop to about 1.1 here; after the release it must stay at
    // 10.
    harness.PointerMove({200, 480});
    harness.RunFrames(1);
    EXPECT_EQ(slider.value(), 10.0f);
}

TEST_F(UiTest, ANonInteractableSliderIgnoresThePointer) {
    harness.LoadSceneText(SliderScene(R"("interactable": false, "maxValue": 10, "value": 5)"));
    // The same press and drag that give 2.5 and 7.5 in the test above.
    harness.PointerDown({225, 480});
    harness.RunFrames(1);
    harness.PointerMove({315, 480});
    harness.RunFrames(1);
    EXPECT_EQ(Get<ui::Slider>("Canvas/Volume").value(), 5.0f);
}

}  // namespace
}  // namespace zen::test
