/*
 * Exposes the symbols' four size and spacing settings to a visitor by name.
 */
#include "platform/render/MaterialSymbols.h"

namespace zen::render {

void MaterialSymbols::Fields(engine::FieldVisitor& v) {
    v.Field("share", share);
    v.Field("minSize", minSize);
    v.Field("maxSize", maxSize);
    v.Field("spacing", spacing);
}

}  // namespace zen::render
