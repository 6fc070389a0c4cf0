/*
 * Keeps one shared list of the enabled canvases and converts between screen pixels and canvas
 * units. OnEnable adds a canvas to the list; OnDisable and the destructor take it out. The
 * conversions and the placement all go through scaleFactor, which is worked out afresh on each
 * call, so a resized screen needs no notice.
 */
#include "platform/ui/Canvas.h"

#include "platform/engine/Application.h"
#include "platform/ui/CanvasScaler.h"

namespace zen::ui {

namespace {

std::vector<Canvas*>& EnabledList() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

}  // namespace

// The engine disables a live canvas before destroying it; this covers any other way out.
Canvas::~Canvas() { std::erase(EnabledList(), this); }

void Canvas::Fields(engine::FieldVisitor& v) { v.Field("sortingOrder", sortingOrder); }

void Canvas::OnEnable() { EnabledList().push_back(this); }

void Canvas::OnDisable() { std::erase(EnabledList(), this); }

const std::vector<Canvas*>& Canvas::enabledCanvases() { return EnabledList(); }

float Canvas::scaleFactor() const {
    const auto* scaler = GetComponent<CanvasScaler>();
    return scaler && scaler->enabled() ? scaler->scaleFactor() : 1.0f;
}

Placement Canvas::placement() const {
    const float factor = scaleFactor();
    const auto width = static_cast<float>(engine::Screen::width());
    const auto height = static_cast<float>(engine::Screen::height());
    // Dividing turns pixels into units: a 1600x1200 screen at factor 2 is 800x600 units.
    return {{0.0f, 0.0f, width / factor, height / factor}, engine::Vector2(1.0f)};
}

engine::Vector2 Canvas::ScreenToCanvas(engine::Vector2 screenPoint) const { return screenPoint / scaleFactor(); }

engine::Vector2 Canvas::CanvasToScreen(engine::Vector2 canvasPoint) const { return canvasPoint * scaleFactor(); }

Canvas* Canvas::RootOf(const engine::GameObject& object) {
    // Overwritten at each canvas met on the way up, so the highest one remains.
    Canvas* topmost = nullptr;
    for (const engine::GameObject* o = &object; o; o = o->parent())
        if (auto* canvas = o->GetComponent<Canvas>()) topmost = canvas;
    return topmost;
}

}  // namespace zen::ui
