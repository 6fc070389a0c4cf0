#pragma once
// Lays out its active children in a grid of equal cells, row by row: each child's RectTransform
// is anchored to the grid's upper-left corner and sized to a cell, and the block of cells sits in
// the space inside the padding as the child alignment says.
#include <cstdint>

#include "platform/engine/GameObject.h"
#include "platform/render/Alignment.h"

namespace zen::ui {

/// Space kept free inside a rect's edges, in canvas units.
struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;

    void Fields(engine::FieldVisitor& v);
};

class GridLayoutGroup final : public engine::Behaviour {
public:
    RectOffset padding;
    engine::Vector2 cellSize{100.0f};
    engine::Vector2 spacing{0.0f};
    /// Cells in a row.
    std::int32_t constraintCount = 2;
    render::TextAlign childAlignment = render::TextAlign::UpperLeft;

    void Fields(engine::FieldVisitor& v) override;
    /// Reports a constraint count below 1, which lays out as 1.
    void Awake() override;
    /// Places the active children that have a RectTransform; the event system calls it each frame
    /// before it lays out the children.
    void Arrange();
};

}  // namespace zen::ui
