/*
 * Presents the line's points, widths and material to a field visitor, and moves single points by
 * index.
 */
#include "platform/render/LineRenderer.h"

#include <string>

#include "platform/engine/Log.h"

namespace zen::render {

void LineRenderer::Fields(engine::FieldVisitor& v) {
    v.Field("positions", positions);
    v.Field("startWidth", startWidth);
    v.Field("endWidth", endWidth);
    v.Field("material", material);
}

void LineRenderer::SetPosition(int index, engine::Vector3 position) {
    // No point is ever added here: with the two default points, 0 and 1 are accepted while -1 and
    // 2 are logged.
    if (index < 0 || index >= positionCount()) {
        engine::Debug::LogError("LineRenderer on '" + gameObject().path() + "': SetPosition(" + std::to_string(index) +
                                ") with " + std::to_string(positionCount()) + " points");
        return;
    }
    positions[std::size_t(index)] = position;
}

}  // namespace zen::render
