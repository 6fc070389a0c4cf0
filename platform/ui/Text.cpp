#include "platform/ui/Text.h"

namespace zen::ui {

void Text::Fields(engine::FieldVisitor& v) {
    Graphic::Fields(v);
    v.Field("text", text);
    v.Field("fontSize", fontSize);
    v.Field("alignment", alignment);
}

void Text::Draw(const ScreenRect& rect, float pixelsPerUnit, DrawList& out) const {
    if (text.empty()) return;
    DrawItem item;
    item.kind = DrawItem::Kind::Text;
    item.rect = rect;
    item.color = drawnColor();
    item.text = text;
    item.fontSize = static_cast<float>(fontSize) * pixelsPerUnit;
    item.align = alignment;
    out.push_back(std::move(item));
}

}  // namespace zen::ui
