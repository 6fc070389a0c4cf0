#pragma once
// A line or block of text drawn in its rect.
#include <cstdint>
#include <string>

#include "platform/render/Alignment.h"
#include "platform/ui/Graphic.h"

namespace zen::ui {

class Text final : public Graphic {
public:
    std::string text;
    /// In canvas units.
    std::int32_t fontSize = 14;
    render::TextAlign alignment = render::TextAlign::UpperLeft;

    void Fields(engine::FieldVisitor& v) override;
    void Draw(const render::ScreenRect& rect, float pixelsPerUnit, render::DrawList& out) const override;
};

}  // namespace zen::ui
