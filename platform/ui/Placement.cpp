/*
 * Works out rects from the top down: PlacementOf collects an object's ancestors up to the topmost
 * canvas, then PlaceChild places each one inside the result for its parent. Sizes and offsets stay
 * in canvas units until ScreenRectOf multiplies them by the canvas' scale factor.
 */
#include "platform/ui/Placement.h"

#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace zen::ui {

using engine::Vector2;

Placement PlaceChild(const Placement& parent, const engine::GameObject& child) {
    // Without a RectTransform an object stretches over its parent.
    Vector2 anchorMin{0.0f};
    Vector2 anchorMax{1.0f};
    Vector2 pivot{0.5f};
    Vector2 offset{0.0f};
    Vector2 sizeDelta{0.0f};
    if (const auto* r = child.GetComponent<RectTransform>()) {
        anchorMin = r->anchorMin;
        anchorMax = r->anchorMax;
        pivot = r->pivot;
        offset = r->anchoredPosition;
        sizeDelta = r->sizeDelta;
    }
    const engine::Transform& transform = child.transform();
    offset += Vector2(transform.localPosition());
    const Vector2 ownScale(transform.localScale());

    const Vector2 origin{parent.rect.x, parent.rect.y};
    const Vector2 extent{parent.rect.width, parent.rect.height};
    const Vector2 low = origin + extent * anchorMin;
    const Vector2 high = origin + extent * anchorMax;
    // In a parent 200 wide at x 0 with scale 1, anchors and pivot at 0.5, an offset of 10 and a
    // sizeDelta of 100 give low = high = 100, a pivot point at 110 and a corner at 60.
    const Vector2 pivotPoint = low + (high - low) * pivot + offset * parent.scale;
    // The own scale changes the size but not the pivot point, so the rect grows around its pivot.
    const Vector2 size = ((high - low) + sizeDelta * parent.scale) * ownScale;
    const Vector2 corner = pivotPoint - size * pivot;

    // A negative size (a mirrored scale) still covers a proper rect.
    render::ScreenRect rect{corner.x, corner.y, size.x, size.y};
    // An x of 110 with a width of -100 becomes an x of 10 with a width of 100.
    if (rect.width < 0.0f) {
        rect.x += rect.width;
        rect.width = -rect.width;
    }
    if (rect.height < 0.0f) {
        rect.y += rect.height;
        rect.height = -rect.height;
    }
    // The scale keeps its sign, so the children of a mirrored object are mirrored too.
    return {rect, parent.scale * ownScale};
}

Placement PlacementOf(const engine::GameObject& object) {
    // The objects from this one up to (not including) the topmost canvas, placed top down.
    std::vector<const engine::GameObject*> chain;
    const Canvas* canvas = nullptr;
    std::size_t below = 0;
    for (const engine::GameObject* o = &object; o; o = o->parent()) {
        // The search goes on to the root, so the last canvas found is the topmost; a nested one is
        // placed like any other object.
        if (const auto* c = o->GetComponent<Canvas>()) {
            canvas = c;
            // For button, panel, canvas this is 2: the panel is placed first, then the button.
            below = chain.size();
        }
        chain.push_back(o);
    }
    if (!canvas) below = chain.size();
    Placement placed = canvas ? canvas->placement() : Placement{};
    for (std::size_t i = below; i-- > 0;) placed = PlaceChild(placed, *chain[i]);
    return placed;
}

render::ScreenRect ScreenRectOf(const engine::GameObject& object) {
    const Canvas* canvas = Canvas::RootOf(object);
    return Scaled(PlacementOf(object).rect, canvas ? canvas->scaleFactor() : 1.0f);
}

render::ScreenRect Scaled(const render::ScreenRect& rect, float factor) {
    return {rect.x * factor, rect.y * factor, rect.width * factor, rect.height * factor};
}

}  // namespace zen::ui
