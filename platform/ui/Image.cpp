/*
 * Turns its rect into one quad for the draw list, first shrinking and centring it when the
 * sprite's own proportions are to be kept.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/render/Texture.h"

namespace zen::ui {

void Image::Fields(engine::FieldVisitor& v) {
    Graphic::Fields(v);
    v.Field("sprite", sprite);
    v.Field("preserveAspect", preserveAspect);
}

void Image::Draw(const render::ScreenRect& rect, float /*pixelsPerUnit*/, render::DrawList& out) const {
    render::DrawItem item;
    item.kind = render::DrawItem::Kind::Quad;
    item.rect = rect;
    item.color = drawnColor();
    item.texture = sprite;
    if (preserveAspect && sprite && sprite->width() > 0 && sprite->height() > 0 && rect.width > 0.0f &&
        rect.height > 0.0f) {
        const float aspect = static_cast<float>(sprite->width()) / static_cast<float>(sprite->height());
        // A 200 × 100 sprite in a 100 × 100 rect has aspect 2: the width is min(100, 200) = 100,
        // the height 50, and the quad starts 25 above the rect's y.
        const float width = std::min(rect.width, rect.height * aspect);
        const float height = width / aspect;
        item.rect = {rect.x + (rect.width - width) * 0.5f, rect.y + (rect.height - height) * 0.5f, width, height};
    }
    out.push_back(std::move(item));
}

}  // namespace zen::ui
