/*
 * Turns a layer's name into its number by searching a fixed table; the match is exact and
 * case-sensitive, so "water" gives nullopt.
 */
#include "platform/engine/Layers.h"

#include <array>
#include <utility>

namespace zen::engine {

std::optional<int> Layers::NameToLayer(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, int>, 5> kNames{
        {{"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", kIgnoreRaycast}, {"Water", 4}, {"UI", kUI}}};
    for (const auto& [layerName, layer] : kNames)
        if (layerName == name) return layer;
    return std::nullopt;
}

}  // namespace zen::engine
