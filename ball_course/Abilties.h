#pragma once
// The ball's ability for a run (Player::Abilties); skins bring one each.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace zen {

enum class Abilties : std::int32_t { None = 0, scoreMultiplier = 1, coinMultiplier = 2, armor = 3, coinMagnet = 4, Speed = 5 };

inline std::span<const std::string_view> EnumNames(Abilties) {
    static constexpr std::array<std::string_view, 6> names{"None",  "scoreMultiplier", "coinMultiplier",
                                                           "armor", "coinMagnet",      "Speed"};
    return names;
}

}  // namespace zen
