/*
 * Checks the draw list the event system holds after a frame: which images and texts are in it, in
 * what order, and with what pixel rects, font sizes and textures. A test loads a scene from JSON
 * text, runs a frame and reads the list; the order tests then switch, destroy or re-sort canvases
 * and run another frame before they look again. Those tests compare names, which Named derives
 * from the red values in the scene text, so an image added there needs a tenth of its own and a
 * matching table entry.
 */
#include <cmath>

#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "tests/ui/UiFixture.h"

namespace zen::test {
namespace {

using render::DrawItem;

// Every image has its own red value, tenths from 0.1 (see Named); texts are named by their text.
constexpr const char* kLayeredScene = R"({"objects": [
    {"name": "Overlay", "components": [{"type": "Canvas", "sortingOrder": 5}], "children": [
        {"name": "Toast", "components": [{"type": "Image", "color": [0.9, 0, 0]}]}]},
    {"name": "Main", "components": [{"type": "Canvas"}], "children": [
        {"name": "Panel", "components": [{"type": "Image", "color": [0.1, 0, 0]}], "children": [
            {"name": "Title", "components": [{"type": "Text", "text": "Title"}]},
            {"name": "Inner", "components": [{"type": "Image", "color": [0.2, 0, 0]}], "children": [
                {"name": "Icon", "components": [{"type": "Image", "color": [0.3, 0, 0]}]}]}]},
        {"name": "Hidden", "active": false, "components": [{"type": "Image", "color": [0.4, 0, 0]}]},
        {"name": "Off", "components": [{"type": "Image", "enabled": false, "color": [0.5, 0, 0]}]},
        {"name": "Footer", "components": [{"type": "Image", "color": [0.6, 0, 0]}]}]},
    {"name": "Second", "components": [{"type": "Canvas"}], "children": [
        {"name": "Badge", "components": [{"type": "Image", "color": [0.7, 0, 0]}]}]},
    {"name": "World", "components": [{"type": "Image", "color": [0.8, 0, 0]}]}
]})";

std::vector<std::string> Named(const render::DrawList& list) {
    // Indexed by the red value in tenths, so the order here must follow the colours in the scenes.
    // Index 0 stands for a red near zero, which no scene image uses.
    static const char* const kImages[] = {"?",   "Panel",  "Inner", "Icon",  "Hidden",
                                          "Off", "Footer", "Badge", "World", "Toast"};
    std::vector<std::string> names;
    for (const DrawItem& item : list) {
        if (item.kind == DrawItem::Kind::Text) {
            names.push_back(item.text);
        } else {
            // Rounded rather than cut off, since tenths are not exact as floats and a product just
            // under 7 would otherwise name the wrong image. A red of 0.7 gives 7, Badge.
            const auto tenth = static_cast<std::size_t>(std::lround(item.color.x * 10.0f));
            // A white image has red 1.0, so tenth is 10, one past the ten entries, and reads as
            // "?". A negative red would turn into a huge unsigned index and end up there too.
            names.emplace_back(tenth < std::size(kImages) ? kImages[tenth] : "?");
        }
    }
    return names;
}

// Main and Second set no order and so tie, which leaves the hierarchy to put Main first; Overlay,
// listed first but with order 5, comes last. Title sits between Panel and Inner because texts and
// images share one parents-first walk. Hidden is inactive, Off is disabled and World has no canvas
// above it, so none of the three appears.
TEST_F(UiTest, CanvasesDrawBySortingOrderThenHierarchyAndEachTreeParentsFirst) {
    harness.LoadSceneText(kLayeredScene);
    harness.RunFrames(1);
    EXPECT_EQ(Named(events().drawList()),
              (std::vector<std::string>{"Panel", "Title", "Inner", "Icon", "Footer", "Badge", "Toast"}));

    // Three changes at once, seen after a single frame: Toast moves to the front because -1 sorts
    // below the canvases without an order, Hidden appears in its hierarchy place between Icon and
    // Footer, and Badge goes with its disabled canvas.
    Get<ui::Canvas>("Overlay").sortingOrder = -1;
    Object("Main/Hidden").SetActive(true);
    Get<ui::Canvas>("Second").SetEnabled(false);
    harness.RunFrames(1);
    EXPECT_EQ(Named(events().drawList()),
              (std::vector<std::string>{"Toast", "Panel", "Title", "Inner", "Icon", "Hidden", "Footer"}));
}

// Takes one canvas out by its component and the other by its object, so both ways of leaving and
// rejoining the order are covered.
TEST_F(UiTest, CanvasesSwitchedBackOnDrawInTheHierarchysOrderWhateverOrderTheyCameBackIn) {
    harness.LoadSceneText(kLayeredScene);
    Get<ui::Canvas>("Main").SetEnabled(false);
    Object("Second").SetActive(false);
    harness.RunFrames(1);
    EXPECT_EQ(Named(events().drawList()), (std::vector<std::string>{"Toast"}));

    // Second returns before Main on purpose. If canvases were merely appended as they come back,
    // Badge would be drawn ahead of Panel.
    Object("Second").SetActive(true);
    Get<ui::Canvas>("Main").SetEnabled(true);
    harness.RunFrames(1);
    EXPECT_EQ(Named(events().drawList()),
              (std::vector<std::string>{"Panel", "Title", "Inner", "Icon", "Footer", "Badge", "Toast"}));

    // Destroying a canvas object must take its whole tree out of the next frame's list and leave
    // the order of the others alone.
    harness.engine().DestroyNow(Object("Main"));
    harness.RunFrames(1);
    EXPECT_EQ(Named(events().drawList()), (std::vector<std::string>{"Badge", "Toast"}));
}

TEST_F(UiTest, ACanvasUnderAnotherIsPartOfItsTreeAndGoesWithIt) {
    harness.LoadSceneText(R"({"objects": [
        {"name": "Outer", "components": [{"type": "Canvas"}], "children": [
            {"name": "Panel", "components": [{"type": "Image", "color": [0.1, 0, 0]}]},
            {"name": "Inner", "components": [{"type": "Canvas", "sortingOrder": -5}], "children": [
                {"name": "Icon", "components": [{"type": "Image", "color": [0.3, 0, 0]}]}]}]},
        {"name": "Later", "components": [{"type": "Canvas"}], "children": [
            {"name": "Badge", "components": [{"type": "Image", "color": [0.7, 0, 0]}]}]}
    ]})");
    // Sorted on its own, the inner canvas with order -5 would put Icon first, ahead of Panel. As
    // part of Outer's tree, Icon keeps its hierarchy place after Panel.
    harness.RunFrames(1);
    EXPECT_EQ(Named(events().drawList()), (std::vector<std::string>{"Panel", "Icon", "Badge"}))
        << "the inner canvas' own order does not lift it out of its tree";

    // Inner's own canvas component is still enabled here, yet Icon goes as well, because the outer
    // canvas decides for the whole tree.
    Get<ui::Canvas>("Outer").SetEnabled(false);
    harness.RunFrames(1);
    EXPECT_EQ(Named(events().drawList()), (std::vector<std::string>{"Badge"})) << "nor does switching the outer one off";
}

TEST_F(UiTest, ItemsAreDrawnInScreenPixelsWithTextsAtTheirScaledSize) {
    // The reference is half the default 540 x 960 screen: two pixels a unit.
    harness.LoadSceneText(R"({"objects": [{"name": "Canvas", "components": [
            {"type": "Canvas"}, {"type": "CanvasScaler", "referenceResolution": [270, 480]}],
        "children": [
            {"name": "Label", "components": [
                {"type": "RectTransform", "sizeDelta": [100, 20]},
                {"type": "Text", "text": "Big", "fontSize": 20, "alignment": "MiddleRight", "color": [0, 1, 0, 0.5]}]},
            {"name": "Half", "transform": {"scale": [0.5, 0.5, 1]}, "children": [
                {"name": "Small", "components": [{"type": "Text", "text": "Small", "fontSize": 20}]}]},
            {"name": "Empty", "components": [{"type": "Text"}]}]}]})");
    harness.RunFrames(1);
    const render::DrawList& list = events().drawList();
    // An assertion that stops the test, because the lines below index the first two items.
    ASSERT_EQ(list.size(), 2u);  // an empty text draws nothing
    EXPECT_EQ(list[0].kind, DrawItem::Kind::Text);
    EXPECT_EQ(list[0].text, "Big");
    // 20 units at two pixels a unit.
    EXPECT_EQ(list[0].fontSize, 40.0f);
    EXPECT_EQ(list[0].align, render::TextAlign::MiddleRight);
    EXPECT_EQ(list[0].color, engine::Color(0, 1, 0, 0.5f));
    // The label is 100 x 20 units, so 200 x 40 pixels, centred on the screen's middle (270, 480):
    // x is 270 - 100 = 170 and y is 480 - 20 = 460.
    EXPECT_FLOAT_EQ(list[0].rect.x, 170.0f);
    EXPECT_FLOAT_EQ(list[0].rect.y, 460.0f);
    EXPECT_FLOAT_EQ(list[0].rect.width, 200.0f);
    EXPECT_FLOAT_EQ(list[0].rect.height, 40.0f);
    EXPECT_EQ(list[1].text, "Small");
    // The parent's scale of 0.5 cancels the scaler's 2, so the font stays at 20 pixels. Small has
    // no size of its own in the scene; its 270 pixels are the canvas' 270 units at that net scale
    // of one.
    EXPECT_EQ(list[1].fontSize, 20.0f);
    EXPECT_EQ(list[1].align, render::TextAlign::UpperLeft);
    EXPECT_FLOAT_EQ(list[1].rect.width, 270.0f);
}

TEST_F(UiTest, AnImageDrawsItsSpriteAndCanKeepTheSpritesAspect) {
    // Both images are 100 x 100 pixels round the screen's centre.
    harness.LoadSceneText(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Stretched", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
        {"name": "Fitted", "components": [{"type": "RectTransform"}, {"type": "Image", "preserveAspect": true}]},
        {"name": "Flat", "components": [{"type": "RectTransform"}, {"type": "Image", "preserveAspect": true}]}]}]})");
    // Twice as wide as high, so that stretching it into a square and fitting it there give
    // different heights.
    const auto wide = std::make_shared<render::Texture>(render::Bitmap::Filled(200, 100, {255, 255, 255, 255}));
    Get<ui::Image>("Canvas/Stretched").sprite = wide;
    Get<ui::Image>("Canvas/Fitted").sprite = wide;
    harness.RunFrames(1);
    const render::DrawList& list = events().drawList();
    ASSERT_EQ(list.size(), 3u);
    // Compares the shared pointers: the item must refer to this very texture, not to an equal one.
    EXPECT_EQ(list[0].texture, wide);
    EXPECT_FLOAT_EQ(list[0].rect.height, 100.0f);
    EXPECT_EQ(list[1].texture, wide);
    // Fitting 200 x 100 into the 100 x 100 square takes the smaller factor, 0.5, which gives 100 x
    // 50. The square's y range 430..530 leaves 50 pixels over, half of them below, so y is 430 +
    // 25 = 455.
    EXPECT_FLOAT_EQ(list[1].rect.x, 220.0f);
    EXPECT_FLOAT_EQ(list[1].rect.y, 455.0f);
    EXPECT_FLOAT_EQ(list[1].rect.width, 100.0f);
    EXPECT_FLOAT_EQ(list[1].rect.height, 50.0f);
    // Without a sprite there is no aspect to keep: a flat square.
    EXPECT_EQ(list[2].texture, nullptr);
    EXPECT_FLOAT_EQ(list[2].rect.height, 100.0f);
}

TEST_F(UiTest, ASceneLoadClearsTheDrawList) {
    harness.LoadSceneText(kLayeredScene);
    harness.RunFrames(1);
    ASSERT_FALSE(events().drawList().empty());
    harness.LoadSceneText(R"({"objects": [{"name": "Bare"}]})");
    // No frame runs after the second load, so it is the load itself that must empty the list;
    // items of the old scene may not linger until the next frame.
    EXPECT_TRUE(events().drawList().empty());
}

}  // namespace
}  // namespace zen::test
