/*
 * Hands the layout values to a field visitor by name; PlaceChild does the arithmetic with them.
 */
#include "platform/ui/RectTransform.h"

namespace zen::ui {

void RectTransform::Fields(engine::FieldVisitor& v) {
    v.Field("anchorMin", anchorMin);
    v.Field("anchorMax", anchorMax);
    v.Field("pivot", pivot);
    v.Field("anchoredPosition", anchoredPosition);
    v.Field("sizeDelta", sizeDelta);
}

}  // namespace zen::ui
