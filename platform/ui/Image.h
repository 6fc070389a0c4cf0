#pragma once
// A rectangle drawn with a sprite's texture, or in a flat colour without one.
#include <memory>

#include "platform/ui/Graphic.h"

namespace zen::ui {

class Image final : public Graphic {
public:
    /// Content names it "sprites/<name>"; null draws a flat colour.
    std::shared_ptr<render::Texture> sprite;
    /// Draws the sprite at its own aspect ratio, as large as fits and centred in the rect.
    bool preserveAspect = false;

    void Fields(engine::FieldVisitor& v) override;
    void Draw(const render::ScreenRect& rect, float pixelsPerUnit, render::DrawList& out) const override;
};

}  // namespace zen::ui
