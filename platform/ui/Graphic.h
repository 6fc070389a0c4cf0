#pragma once
// Something a canvas draws in one colour: the base of Image and Text. Tweens animate its colour;
// a control's state multiplies in a separate tint, so the two never overwrite each other.
#include "platform/engine/Colored.h"
#include "platform/engine/GameObject.h"
#include "platform/render/DrawList.h"

namespace zen::ui {

class Graphic : public engine::Behaviour, public engine::Colored {
public:
    /// Takes pointer presses, and so hides what lies below it from them.
    bool raycastTarget = true;

    void Fields(engine::FieldVisitor& v) override;

    [[nodiscard]] engine::Color color() const override { return color_; }
    void SetColor(engine::Color c) override { color_ = c; }
    /// What a control multiplies into the colour (a button's state); white by default.
    [[nodiscard]] engine::Color tint() const { return tint_; }
    void SetTint(engine::Color tint) { tint_ = tint; }
    /// The colour it is drawn in.
    [[nodiscard]] engine::Color drawnColor() const { return color_ * tint_; }

    /// Adds what it draws over `rect` (screen pixels); `pixelsPerUnit` turns its canvas units
    /// (a font size) into pixels.
    virtual void Draw(const render::ScreenRect& rect, float pixelsPerUnit, render::DrawList& out) const = 0;

private:
    engine::Color color_{1.0f};
    engine::Color tint_{1.0f};
};

}  // namespace zen::ui
