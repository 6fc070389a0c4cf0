#pragma once
// What is drawn on top of the scene, in order (later items on top): the UI's widgets fill one each
// frame. Rects are screen pixels with the origin at the bottom left, like pointer positions.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace zen::render {

class Texture;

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
    std::shared_ptr<Texture> texture;  ///< quads: the sprite's texture, or none for a flat colour
    std::string text;                  ///< texts
    float fontSize = 14.0f;            ///< texts, in pixels
    TextAlign align = TextAlign::MiddleCenter;
};

using DrawList = std::vector<DrawItem>;

}  // namespace zen::render
