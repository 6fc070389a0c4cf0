/*
 * Gives the nine text alignments their names and their position as fractions of the free space,
 * both relying on the enum's values running in the order of the name table.
 */
#include "platform/render/Alignment.h"

#include <array>

namespace zen::render {

namespace {
constexpr std::array<std::string_view, 9> kAlignNames{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                      "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                      "LowerLeft",  "LowerCenter",  "LowerRight"};
}

std::span<const std::string_view> EnumNames(TextAlign) { return kAlignNames; }

engine::Vector2 AlignmentFractions(TextAlign align) {
    // Members run row by row, three to a row.
    const auto index = static_cast<int>(align);
    // Index 5, MiddleRight, gives 5 % 3 = 2 and so x = 1.0, and 5 / 3 = 1 and so y = 0.5.
    return {static_cast<float>(index % 3) * 0.5f, static_cast<float>(index / 3) * 0.5f};
}

}  // namespace zen::render
