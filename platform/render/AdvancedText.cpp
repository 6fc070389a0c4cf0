/*
 * Adds the outline's width and colour to the fields Label3D gives a visitor.
 */
#include "platform/render/AdvancedText.h"

namespace zen::render {

void AdvancedText::Fields(engine::FieldVisitor& v) {
    Label3D::Fields(v);
    v.Field("outlineWidth", outlineWidth);
    v.Field("outlineColor", outlineColor);
}

}  // namespace zen::render
