#pragma once
// The root of a UI tree, drawn over the whole screen after the scene. Canvases below another
// canvas are part of that canvas' tree; only the topmost one of a tree counts.
//
// Enabled canvases keep themselves in a list, so the UI finds its trees without looking over the
// whole scene every frame.
#include <cstdint>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/ui/Placement.h"

namespace zen::ui {

class Canvas final : public engine::Behaviour {
public:
    /// Canvases draw in rising order; equal orders keep the order of the hierarchy.
    std::int32_t sortingOrder = 0;

    ~Canvas() override;

    void Fields(engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Screen pixels per canvas unit: its enabled CanvasScaler's factor, else 1.
    [[nodiscard]] float scaleFactor() const;
    /// The whole screen in canvas units.
    [[nodiscard]] Placement placement() const;
    [[nodiscard]] engine::Vector2 ScreenToCanvas(engine::Vector2 screenPoint) const;
    [[nodiscard]] engine::Vector2 CanvasToScreen(engine::Vector2 canvasPoint) const;

    /// The topmost canvas on `object` or above it; null when it is not under one.
    [[nodiscard]] static Canvas* RootOf(const engine::GameObject& object);
    /// Every canvas that is enabled on an active object, in the order they were enabled.
    [[nodiscard]] static const std::vector<Canvas*>& enabledCanvases();
};

}  // namespace zen::ui
