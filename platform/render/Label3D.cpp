/*
 * Hands a label's text, sizes, colour and anchor to a visitor, color_ as "color".
 */
#include "platform/render/Label3D.h"

namespace zen::render {

void Label3D::Fields(engine::FieldVisitor& v) {
    v.Field("text", text);
    v.Field("characterSize", characterSize);
    v.Field("fontSize", fontSize);
    v.Field("color", color_);
    v.Field("anchor", anchor);
}

}  // namespace zen::render
