#pragma once
// The nine alignments of DrawList.h's TextAlign, used for texts and for layout groups alike.
#include <span>
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/render/DrawList.h"

namespace zen::render {

/// The alignments' names as content writes them ("MiddleCenter"), indexed by value.
[[nodiscard]] std::span<const std::string_view> EnumNames(TextAlign);

/// How far along the free space an aligned block sits: x 0 left .. 1 right, y 0 top .. 1 bottom.
[[nodiscard]] engine::Vector2 AlignmentFractions(TextAlign align);

}  // namespace zen::render
