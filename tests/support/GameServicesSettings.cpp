/*
 * Copies chosen top-level members of the game's own build.json into JSON text that a fixture's
 * settings can splice in. The two named selections share one filter, which is handed each key.
 */
#include "tests/support/GameServicesSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/support/Harness.h"

namespace zen::test {

std::string GameBuildSettings(const std::function<bool(const std::string& key)>& wanted) {
    std::ifstream file(Harness::GameContentPath() / "settings" / "build.json");
    const nlohmann::json settings = nlohmann::json::parse(file);
    std::string members;
    for (const auto& [key, value] : settings.items()) {
        if (!wanted(key)) continue;
        // Commas go only between members, so two matches read "a": 1, "b": 2 and no match leaves
        // an empty string.
        members += (members.empty() ? "" : ", ") + nlohmann::json(key).dump() + ": " + value.dump();
    }
    return members;
}

std::string GameServicesBuildSettings() {
    return GameBuildSettings([](const std::string& key) {
        return key.starts_with("achievement_") || key.starts_with("leaderboard_") || key == "gameServices";
    });
}

std::string SocialLoginBuildSettings() {
    return GameBuildSettings([](const std::string& key) { return key == "socialLogin"; });
}

}  // namespace zen::test
