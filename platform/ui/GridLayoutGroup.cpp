/*
 * Arranges active children row by row in equal cells by writing their rect transforms. Arrange
 * measures the block of cells, aligns it in the padded space, then sets each child's anchors, size
 * and position. The event system calls it before placing the children, so the result counts in the
 * same layout.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/ui/RectTransform.h"

namespace zen::ui {

void RectOffset::Fields(engine::FieldVisitor& v) {
    v.Field("left", left);
    v.Field("right", right);
    v.Field("top", top);
    v.Field("bottom", bottom);
}

void GridLayoutGroup::Fields(engine::FieldVisitor& v) {
    v.Field("padding", padding);
    v.Field("cellSize", cellSize);
    v.Field("spacing", spacing);
    v.Field("constraintCount", constraintCount);
    v.Field("childAlignment", childAlignment);
}

void GridLayoutGroup::Awake() {
    if (constraintCount >= 1) return;
    engine::Debug::LogError("GridLayoutGroup '" + gameObject().path() + "': constraintCount " +
                            std::to_string(constraintCount) + " is below 1; laying out one column");
}

void GridLayoutGroup::Arrange() {
    std::vector<RectTransform*> cells;
    for (const auto& child : gameObject().children())
        if (auto* cell = child->GetComponent<RectTransform>(); cell && child->activeSelf()) cells.push_back(cell);
    if (cells.empty()) return;

    const auto count = static_cast<std::int32_t>(cells.size());
    // Never more columns than cells, so a short single row is aligned by its real width. Rows
    // round up: 7 cells in 3 columns give (7 + 2) / 3 = 3.
    const std::int32_t columns = std::min(std::max(constraintCount, 1), count);
    const std::int32_t rows = (count + columns - 1) / columns;
    const engine::Vector2 block{static_cast<float>(columns) * cellSize.x + static_cast<float>(columns - 1) * spacing.x,
                                static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y};

    // The grid's own size in the units its children are laid out in.
    const Placement placed = PlacementOf(gameObject());
    // The placed rect includes the object's scale, so it is divided out again; a zero scale gives
    // size 0 instead of a division by zero.
    const engine::Vector2 size{placed.scale.x != 0.0f ? placed.rect.width / std::abs(placed.scale.x) : 0.0f,
                               placed.scale.y != 0.0f ? placed.rect.height / std::abs(placed.scale.y) : 0.0f};
    const engine::Vector2 space{size.x - padding.left - padding.right, size.y - padding.top - padding.bottom};
    const engine::Vector2 start =
        engine::Vector2(padding.left, padding.top) + (space - block) * render::AlignmentFractions(childAlignment);

    for (std::int32_t i = 0; i < count; ++i) {
        RectTransform& cell = *cells[static_cast<std::size_t>(i)];
        // With 3 columns, cell 4 lies in column 1, row 1; cells of 100 with spacing 10 put it 110
        // right of and below the start.
        const float left = start.x + static_cast<float>(i % columns) * (cellSize.x + spacing.x);
        const float top = start.y + static_cast<float>(i / columns) * (cellSize.y + spacing.y);
        // Offsets count from the grid's top left corner, hence this anchor and the negated y
        // below.
        cell.anchorMin = {0.0f, 1.0f};
        cell.anchorMax = {0.0f, 1.0f};
        cell.sizeDelta = cellSize;
        // The child keeps its pivot; the anchored position puts that pivot where it lies in the cell.
        cell.anchoredPosition = {left + cellSize.x * cell.pivot.x, -(top + cellSize.y * (1.0f - cell.pivot.y))};
    }
}

}  // namespace zen::ui
