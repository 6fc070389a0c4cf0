#pragma once
// What the game-services stand-in knows of the game from its console, read from
// content/settings/build.json: the identifiers under their console names at the top level
//   "achievement_beginner": "CgkIVq7Lm2XkEAIQAQ", ..., "leaderboard_top_player": "CgkIVq7Lm2XkEAIQEA"
// and the "gameServices" object:
//   {"answerDelaySeconds": 0.25, "localPlayerName": "Player",
//    "achievements": [{"name": "achievement_beginner", "title": "Beginner", "description": "..."}, ...],
//    "leaderboards": [{"name": "leaderboard_top_player", "title": "Top Player", "description": "..."}]}
// The lists give the order the platform's screens show them in.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zen::sdk {

/// One achievement or leaderboard as the console defines it.
struct GameServicesEntry {
    std::string name;  ///< the console's resource name, "achievement_beginner"
    std::string id;    ///< the identifier the platform is called with
    std::string title;
    std::string description;
};

struct GameServicesSettings {
    double answerDelaySeconds = 0.25;  ///< unscaled seconds from a call to its answer
    std::string localPlayerName = "Player";  ///< the device account's name until the data file has one
    std::vector<GameServicesEntry> achievements;
    std::vector<GameServicesEntry> leaderboards;

    /// Throws engine::ContentError naming the file and the field when something is missing, of
    /// the wrong kind or out of range, or when two entries share an identifier.
    [[nodiscard]] static GameServicesSettings Load(const std::filesystem::path& contentDir);

    /// The entry with identifier `id`, or null (a real service refuses those).
    [[nodiscard]] const GameServicesEntry* Achievement(std::string_view id) const;
    [[nodiscard]] const GameServicesEntry* Leaderboard(std::string_view id) const;
};

/// "CgkI", 8 characters, "EAIQ", 2 characters; the characters letters, digits, '-' or '_'.
[[nodiscard]] bool IsGameServicesId(std::string_view id);

/// The identifier the build settings of `contentDir` give console name `name`; throws
/// engine::ContentError naming the file and the field when it is missing or not of the form.
[[nodiscard]] std::string GameServicesId(const std::filesystem::path& contentDir, const std::string& name);

}  // namespace zen::sdk
