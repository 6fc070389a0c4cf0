#pragma once
// A UI object's rectangle, placed in its parent's rectangle by anchors, pivot and offsets, all in
// canvas units. It sits beside the object's Transform (see Placement.h for how the two combine).
#include "platform/engine/GameObject.h"
#include "platform/ui/Placement.h"

namespace zen::ui {

class RectTransform final : public engine::Component {
public:
    /// Corners of the parent's rect the own corners follow, as fractions of the parent's size.
    engine::Vector2 anchorMin{0.5f};
    engine::Vector2 anchorMax{0.5f};
    /// The point the rect scales around and the anchored position places, as fractions of its size.
    engine::Vector2 pivot{0.5f};
    /// The pivot's offset from the point between the anchors that the pivot picks.
    engine::Vector2 anchoredPosition{0.0f};
    /// What the rect adds to the distance between its anchors.
    engine::Vector2 sizeDelta{100.0f};

    void Fields(engine::FieldVisitor& v) override;

    /// Where it lies in canvas units from the lower-left corner of its topmost canvas, scales
    /// included; outside a canvas, as if the root above it filled an empty rect at the origin.
    [[nodiscard]] render::ScreenRect rect() const { return PlacementOf(gameObject()).rect; }
    /// The same in screen pixels, origin at the bottom left.
    [[nodiscard]] render::ScreenRect screenRect() const { return ScreenRectOf(gameObject()); }
};

}  // namespace zen::ui
