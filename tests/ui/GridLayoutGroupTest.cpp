/*
 * Checks where a GridLayoutGroup puts its children: cell corners and sizes for three alignments,
 * the reflow when a child becomes active, and the fallback for a column count below one. The first
 * two tests share the scene from GridScene and read screen rects after a frame, since a frame has
 * to run before the cells are in place. Expected corners follow from the grid's rect, padding,
 * cell size and spacing, so a change to one of those numbers in the scene means working them out
 * again.
 */
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "tests/ui/UiFixture.h"

namespace zen::test {
namespace {

using render::ScreenRect;

// The grid spans x 120..420, y 330..630 on the default 540 x 960 screen; D has its pivot at its
// lower-left corner, which must not move its cell.
std::string GridScene(const char* alignment) {
    // The alignment is placed between the JSON's own quotes without escaping, so it has to be a
    // plain name such as UpperLeft.
    return std::string(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Grid", "components": [
            {"type": "RectTransform", "sizeDelta": [300, 300]},
            {"type": "GridLayoutGroup", "cellSize": [50, 40], "spacing": [5, 6], "constraintCount": 2,
             "padding": {"left": 10, "right": 30, "top": 20, "bottom": 40}, "childAlignment": ")") +
           alignment + R"("}],
         "children": [
            {"name": "A", "components": [{"type": "RectTransform"}]},
            {"name": "B", "active": false, "components": [{"type": "RectTransform"}]},
            {"name": "C", "components": [{"type": "RectTransform"}]},
            {"name": "D", "components": [{"type": "RectTransform", "pivot": [0, 0]}]}]}]}]})";
}

struct GridCase {
    const char* alignment;
    engine::Vector2 a, c, d;  // lower-left corners of the cells
};

TEST_F(UiTest, AGridPlacesItsActiveChildrenRowByRowInsideItsPadding) {
    // Padding leaves x 130..390 and y 370..610. Two columns and two rows take 50 + 5 + 50 = 105 by
    // 40 + 6 + 40 = 86, which leaves 155 x 154 spare. UpperLeft starts A at (130, 610 - 40 = 570),
    // MiddleCenter shifts it by half the spare, 77.5 and 77, and LowerRight by the whole. B is
    // inactive and takes no cell, so C is second and D starts the next row, 40 + 6 = 46 lower.
    const GridCase cases[] = {
        {"UpperLeft", {130, 570}, {185, 570}, {130, 524}},
        {"MiddleCenter", {207.5f, 493}, {262.5f, 493}, {207.5f, 447}},
        {"LowerRight", {285, 416}, {340, 416}, {285, 370}},
    };
    for (const GridCase& c : cases) {
        harness.LoadSceneText(GridScene(c.alignment));
        harness.RunFrames(1);
        for (const auto& [name, corner] : {std::pair{"A", c.a}, std::pair{"C", c.c}, std::pair{"D", c.d}}) {
            // Looked up inside the loop because each case loads a new scene with new objects.
            const ScreenRect rect = Get<ui::RectTransform>(std::string("Canvas/Grid/") + name).screenRect();
            EXPECT_FLOAT_EQ(rect.x, corner.x) << c.alignment << " " << name;
            EXPECT_FLOAT_EQ(rect.y, corner.y) << c.alignment << " " << name;
            EXPECT_FLOAT_EQ(rect.width, 50.0f) << c.alignment << " " << name;
            EXPECT_FLOAT_EQ(rect.height, 40.0f) << c.alignment << " " << name;
        }
        // The inactive child was left as it was.
        EXPECT_EQ(Get<ui::RectTransform>("Canvas/Grid/B").sizeDelta, engine::Vector2(100, 100));
    }
}

TEST_F(UiTest, AChildThatBecomesActiveTakesItsPlaceInTheGrid) {
    harness.LoadSceneText(GridScene("UpperLeft"));
    harness.RunFrames(1);
    // B now takes the second cell, which pushes C to the next row and D to the column beside it.
    Object("Canvas/Grid/B").SetActive(true);
    harness.RunFrames(1);
    const auto corner = [&](const char* name) {
        const ScreenRect r = Get<ui::RectTransform>(std::string("Canvas/Grid/") + name).screenRect();
        return engine::Vector2(r.x, r.y);
    };
    EXPECT_EQ(corner("A"), engine::Vector2(130, 570));
    EXPECT_EQ(corner("B"), engine::Vector2(185, 570));
    EXPECT_EQ(corner("C"), engine::Vector2(130, 524));
    EXPECT_EQ(corner("D"), engine::Vector2(185, 524));
}

TEST_F(UiTest, AGridWithoutColumnsIsReportedAndLaysOutOneColumn) {
    harness.LoadSceneText(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Grid", "components": [{"type": "RectTransform"}, {"type": "GridLayoutGroup", "constraintCount": 0}],
         "children": [{"name": "A", "components": [{"type": "RectTransform"}]},
                      {"name": "B", "components": [{"type": "RectTransform"}]}]}]}]})");
    // Read before a frame runs: the bad count is reported by the load.
    EXPECT_EQ(Errors(), std::vector<std::string>{
                            "GridLayoutGroup 'Canvas/Grid': constraintCount 0 is below 1; laying out one column"});
    harness.RunFrames(1);
    // In one column B lies under A. With 100 x 100 cells and no gap, its centre is 50 right of the
    // grid's upper-left corner and 100 + 50 = 150 below it; a second column would have put it
    // beside A.
    EXPECT_EQ(Get<ui::RectTransform>("Canvas/Grid/B").anchoredPosition, engine::Vector2(50, -150));
}

}  // namespace
}  // namespace zen::test
