#pragma once
// Named layers of objects; physics queries skip "Ignore Raycast".
#include <optional>
#include <string_view>

namespace zen::engine {

struct Layers {
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kUI = 5;
    static constexpr int kCount = 32;
    /// Every layer but "Ignore Raycast".
    static constexpr unsigned kDefaultRaycastMask = ~(1u << kIgnoreRaycast);

    /// The number of a named layer ("Default", "TransparentFX", "Ignore Raycast", "Water", "UI").
    [[nodiscard]] static std::optional<int> NameToLayer(std::string_view name);
};

}  // namespace zen::engine
