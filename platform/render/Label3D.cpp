#include "platform/render/Label3D.h"

#include <array>

namespace zen::render {

namespace {
constexpr std::array<std::string_view, 9> kAnchorNames = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                          "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                          "LowerLeft",  "LowerCenter",  "LowerRight"};
}

std::span<const std::string_view> EnumNames(TextAnchor) { return kAnchorNames; }

engine::Vector2 AnchorFraction(TextAnchor anchor) {
    const auto index = static_cast<int>(anchor);
    return {float(index % 3) * 0.5f, float(index / 3) * 0.5f};
}

void Label3D::Fields(engine::FieldVisitor& v) {
    v.Field("text", text);
    v.Field("characterSize", characterSize);
    v.Field("fontSize", fontSize);
    v.Field("color", color_);
    v.Field("anchor", anchor);
}

}  // namespace zen::render
