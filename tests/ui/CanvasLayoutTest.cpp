/*
 * Checks the arithmetic from screen size to canvas scale to the rectangles of nested objects. Two
 * tests call a CanvasScaler directly with tables of sizes. The others load a scene, in which the
 * scaler sets the factor of its Canvas and the RectTransforms below are laid out in canvas units,
 * then multiplied by that factor into pixels. Expected rectangles are worked out by hand, so a
 * change to kLayoutScene needs new numbers in the tables.
 */
#include <cmath>

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "tests/ui/UiFixture.h"

namespace zen::test {
namespace {

using engine::Vector2;
using render::ScreenRect;

// A reference and a screen size in, the expected scale factor out. The expanding test leaves match
// unused.
struct ScaleCase {
    Vector2 reference;
    float match;
    Vector2 screen;
    float factor;
};

// The factor is 2 to the power of the blended base-2 logs of both ratios. For 540 x 960 on 1080 x
// 960 with match 0.25, the width ratio 2 has log 1 and weight 0.75, the height ratio 1 has log 0,
// which gives 2^0.75. In log space, twice as wide and half as high cancel out to 1, where a plain
// average would give 1.25. Sizes of zero fall back to 1.
TEST_F(UiTest, CanvasScalerBlendsWidthAndHeightRatiosInLogSpace) {
    const ScaleCase cases[] = {
        {{800, 600}, 0.0f, {800, 600}, 1.0f},
        {{800, 600}, 0.0f, {1600, 600}, 2.0f},  // width only
        {{800, 600}, 0.0f, {400, 1200}, 0.5f},
        {{800, 600}, 1.0f, {400, 1200}, 2.0f},  // height only
        {{800, 600}, 0.5f, {1600, 300}, 1.0f},  // twice as wide, half as high
        {{800, 600}, 0.5f, {1600, 600}, std::sqrt(2.0f)},
        {{540, 960}, 0.5f, {1080, 1920}, 2.0f},
        {{540, 960}, 0.25f, {1080, 960}, std::exp2(0.75f)},
        {{800, 600}, 3.0f, {400, 1200}, 2.0f},  // the blend is kept within 0..1
        {{800, 600}, 0.0f, {0, 600}, 1.0f},     // a minimised window
        {{0, 600}, 0.0f, {800, 600}, 1.0f},     // a reference that cannot scale
    };
    ui::CanvasScaler scaler;
    for (const ScaleCase& c : cases) {
        scaler.SetReferenceResolution(c.reference);
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ScaleFactorFor(c.screen), c.factor, 1e-5f)
            << c.reference.x << "x" << c.reference.y << " match " << c.match << " on " << c.screen.x << "x"
            << c.screen.y;
    }
}

// Expanding takes the smaller of the two ratios. For 1024 x 768 these are 1024/800 = 1.28 and
// 768/1422 = 0.54008, so the height decides and the width has room to spare.
TEST_F(UiTest, AnExpandingScalerFitsTheWholeReferenceOnTheScreen) {
    const ScaleCase cases[] = {
        {{800, 1422}, 0, {540, 960}, 0.675f},    // a phone-shaped window: as wide as the reference
        {{800, 1422}, 0, {1024, 768}, 0.54008f},  // 4:3: as high, with room at the sides
        {{800, 1422}, 0, {2520, 1080}, 0.75949f},
        {{800, 1422}, 0, {0, 1080}, 1.0f},  // a minimised window
    };
    ui::CanvasScaler scaler;
    scaler.expand = true;
    for (const ScaleCase& c : cases) {
        scaler.SetReferenceResolution(c.reference);
        EXPECT_NEAR(scaler.ScaleFactorFor(c.screen), c.factor, 1e-4f) << c.screen.x << "x" << c.screen.y;
    }
}

// With matchWidthOrHeight 0 the width alone sets the scale, so the canvas stays 800 units wide and
// its height varies with the screen.
constexpr const char* kLayoutScene = R"({"objects": [
    {"name": "Canvas", "components": [
        {"type": "Canvas"},
        {"type": "CanvasScaler", "referenceResolution": [800, 600], "matchWidthOrHeight": 0}],
     "children": [
        {"name": "Stretched", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -20]}]},
        {"name": "Centred", "components": [
            {"type": "RectTransform", "anchoredPosition": [0, 100], "sizeDelta": [100, 50]}]},
        {"name": "Corner", "components": [
            {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
             "anchoredPosition": [-10, -10], "sizeDelta": [80, 40]}]},
        {"name": "Half", "transform": {"scale": [0.5, 0.5, 1]},
         "components": [{"type": "RectTransform", "sizeDelta": [200, 100]}],
         "children": [
            {"name": "Fill"},
            {"name": "Moved", "transform": {"position": [40, 0, 0]},
             "components": [{"type": "RectTransform", "anchoredPosition": [20, 0], "sizeDelta": [20, 20]}]}]}]}
]})";

struct RectCase {
    const char* path;
    ScreenRect at800x600;
    ScreenRect at1080x1920;  // scale factor 1.35: the canvas is 800 x 1422.2 units
};

// The tolerance of a hundredth of a pixel absorbs float rounding from the scale 1.35.
void ExpectRect(const ScreenRect& actual, const ScreenRect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
    EXPECT_NEAR(actual.width, expected.width, 0.01f) << what;
    EXPECT_NEAR(actual.height, expected.height, 0.01f) << what;
}

// Moved shows how the parts combine: its position 40 and anchoredPosition 20 add up to 60, halved
// by the parent to 30, so its centre is at 400 + 30 = 430. Its size 20 is halved to 10, which puts
// the left edge at 425. Fill has no RectTransform in the scene and takes its parent's rectangle.
TEST_F(UiTest, RectTransformsFollowTheirAnchorsAcrossScreenSizes) {
    harness.LoadSceneText(kLayoutScene);
    // The canvas height in units on the tall screen, 1422.2; offsets in units are added to it
    // before scaling back to pixels.
    const float tall = 1920.0f / 1.35f;
    const RectCase cases[] = {
        {"Canvas/Stretched", {10, 10, 780, 580}, {13.5f, 13.5f, 1053, (tall - 20) * 1.35f}},
        {"Canvas/Centred", {350, 375, 100, 50}, {472.5f, (tall / 2 + 75) * 1.35f, 135, 67.5f}},
        {"Canvas/Corner", {710, 550, 80, 40}, {958.5f, 1852.5f, 108, 54}},
        // Scaled by half around its centre; its children are laid out in its halved units.
        {"Canvas/Half", {350, 275, 100, 50}, {472.5f, (tall / 2 - 25) * 1.35f, 135, 67.5f}},
        {"Canvas/Half/Fill", {350, 275, 100, 50}, {472.5f, (tall / 2 - 25) * 1.35f, 135, 67.5f}},
        {"Canvas/Half/Moved", {425, 295, 10, 10}, {573.75f, (tall / 2 - 5) * 1.35f, 13.5f, 13.5f}},
    };
    // The same loaded scene is resized in place, so the second size also shows that no rectangle
    // is left over from the first.
    for (const Vector2 screen : {Vector2(800, 600), Vector2(1080, 1920)}) {
        harness.engine().ScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        const bool small = screen.x == 800;
        EXPECT_NEAR(Get<ui::Canvas>("Canvas").scaleFactor(), small ? 1.0f : 1.35f, 1e-5f);
        for (const RectCase& c : cases) {
            const ScreenRect expected = small ? c.at800x600 : c.at1080x1920;
            const engine::GameObject& object = Object(c.path);
            const std::string what =
                std::string(c.path) + " on " + std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y));
            ExpectRect(ui::ScreenRectOf(object), expected, what);
            // The same rectangle is reached in two more ways, as the component's screenRect and as
            // its rect in canvas units times the scale factor; the three must agree.
            if (const auto* rect = object.GetComponent<ui::RectTransform>()) {
                ExpectRect(rect->screenRect(), expected, what);
                ExpectRect(ui::Scaled(rect->rect(), Get<ui::Canvas>("Canvas").scaleFactor()), expected, what);
            }
        }
    }
}

// 1600 pixels over 800 units give a factor of 2, so the mapping halves one way and doubles the
// other.
TEST_F(UiTest, ScreenPointsMapToCanvasUnitsByTheScaleFactor) {
    harness.LoadSceneText(kLayoutScene);
    harness.engine().ScreenSize(1600, 1200);
    const auto& canvas = Get<ui::Canvas>("Canvas");
    EXPECT_EQ(canvas.ScreenToCanvas({800, 300}), Vector2(400, 150));
    EXPECT_EQ(canvas.CanvasToScreen({400, 150}), Vector2(800, 300));
    ExpectRect(canvas.placement().rect, {0, 0, 800, 600}, "canvas");
}

// A reference height of 0 counts as unusable even though match 0 would look at the width alone;
// the canvas then keeps scale 1.
TEST_F(UiTest, AScalerWithoutAUsableReferenceIsReportedAtLoad) {
    harness.LoadSceneText(R"({"objects": [{"name": "Canvas", "components": [
        {"type": "Canvas"}, {"type": "CanvasScaler", "referenceResolution": [800, 0]}]}]})");
    EXPECT_EQ(Errors(), std::vector<std::string>{"CanvasScaler 'Canvas': referenceResolution must be positive; "
                                                 "the canvas is not scaled"});
    EXPECT_EQ(Get<ui::Canvas>("Canvas").scaleFactor(), 1.0f);
}

}  // namespace
}  // namespace zen::test
