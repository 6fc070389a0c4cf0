#pragma once
// What the UI asks the renderer to draw on top of the scene, in order (later items on top).
// Rects are screen pixels with the origin at the bottom left, like pointer positions.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace zen::render {
class Texture;
}

namespace zen::ui {

struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    [[nodiscard]] bool Contains(engine::Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
};

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct DrawItem {
    enum class Kind { Quad, Text } kind = Kind::Quad;
    ScreenRect rect;
    engine::Color color{1.0f};
    std::shared_ptr<render::Texture> texture;  ///< quads: the sprite's texture, or none for a flat colour
    std::string text;                          ///< texts
    float fontSize = 14.0f;                    ///< texts, in pixels
    TextAlign align = TextAlign::MiddleCenter;
};

using DrawList = std::vector<DrawItem>;

}  // namespace zen::ui
