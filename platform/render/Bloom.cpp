/*
 * Passes the glow's strength and threshold to a field visitor.
 */
#include "platform/render/Bloom.h"

namespace zen::render {

void Bloom::Fields(engine::FieldVisitor& v) {
    v.Field("intensity", intensity);
    v.Field("threshold", threshold);
}

}  // namespace zen::render
