/*
 * Turns the text and its style into one draw item, or into none when there is nothing to write.
 */
#include "platform/ui/Text.h"

namespace zen::ui {

void Text::Fields(engine::FieldVisitor& v) {
    Graphic::Fields(v);
    v.Field("text", text);
    v.Field("fontSize", fontSize);
    v.Field("alignment", alignment);
}

void Text::Draw(const render::ScreenRect& rect, float pixelsPerUnit, render::DrawList& out) const {
    if (text.empty()) return;
    render::DrawItem item;
    item.kind = render::DrawItem::Kind::Text;
    item.rect = rect;
    item.color = drawnColor();
    item.text = text;
    // The size is kept in canvas units: 14 at 2 pixels per unit is drawn at 28 pixels.
    item.fontSize = static_cast<float>(fontSize) * pixelsPerUnit;
    item.align = alignment;
    out.push_back(std::move(item));
}

}  // namespace zen::ui
