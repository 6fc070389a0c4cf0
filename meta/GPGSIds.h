#pragma once
// The game-services console's identifiers by their resource names: the fifteen achievements of the
// achievement table, in the order of its indices, and the leaderboard. The identifiers belong to
// the deployment, so they are build settings (content/settings/build.json) under those names.
#include <array>
#include <string>
#include <string_view>

namespace zen {

class GPGSIds {
public:
    static constexpr int kAchievementCount = 15;
    /// Index 0 to 14 of the achievement table to its console name.
    static constexpr std::array<std::string_view, kAchievementCount> kAchievementNames = {
        "achievement_beginner",      "achievement_advanced",          "achievement_pro",
        "achievement_on_a_roll",     "achievement_aced",              "achievement_godlike",
        "achievement_bronze",        "achievement_silver",            "achievement_gold",
        "achievement_eagerbeaver",   "achievement_major_spender",     "achievement_ultimate_playmate",
        "achievement_good_start",    "achievement_halfway",           "achievement_finish_line",
    };
    static constexpr std::string_view leaderboard_top_player = "leaderboard_top_player";

    /// The identifier of console name `name` in the running content's build settings; throws
    /// engine::ContentError naming build.json and the field when it is missing or malformed.
    [[nodiscard]] static std::string Id(std::string_view name);
    /// The identifier of achievement `index`, 0 to 14 (a programmer error otherwise).
    [[nodiscard]] static std::string Achievement(int index);
};

}  // namespace zen
