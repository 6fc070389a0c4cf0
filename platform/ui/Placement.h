#pragma once
// Where a UI object lies on its canvas, worked out from its parent's place, its RectTransform and
// its Transform. The Transform adds its local position (x, y, in the parent's units) to the
// anchored position and scales the rect around its pivot by its local scale (x, y); rotation is
// not drawn.
#include "platform/engine/GameObject.h"
#include "platform/render/DrawList.h"

namespace zen::ui {

/// An object's area in canvas units from the canvas' lower-left corner, and how many canvas units
/// one unit of its own children spans (its parents' and its own scale).
struct Placement {
    render::ScreenRect rect;
    engine::Vector2 scale{1.0f};
};

/// The place of `child` inside its parent's place: by its RectTransform, or filling the parent
/// when it has none.
[[nodiscard]] Placement PlaceChild(const Placement& parent, const engine::GameObject& child);

/// The place of `object` on its topmost canvas; outside a canvas, as if the root above it filled
/// an empty rect at the origin.
[[nodiscard]] Placement PlacementOf(const engine::GameObject& object);
/// Where `object` lies on the screen, in pixels (in canvas units outside a canvas).
[[nodiscard]] render::ScreenRect ScreenRectOf(const engine::GameObject& object);

/// `rect` multiplied by `factor` (canvas units to screen pixels and back).
[[nodiscard]] render::ScreenRect Scaled(const render::ScreenRect& rect, float factor);

}  // namespace zen::ui
