/*
 * Hands the raycast flag and base colour to a field visitor, leaving out the tint.
 */
#include "platform/ui/Graphic.h"

namespace zen::ui {

void Graphic::Fields(engine::FieldVisitor& v) {
    v.Field("raycastTarget", raycastTarget);
    v.Field("color", color_);
}

}  // namespace zen::ui
