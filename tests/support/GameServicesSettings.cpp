#include "tests/support/GameServicesSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/support/Harness.h"

namespace zen::test {

std::string GameServicesBuildSettings() {
    std::ifstream file(Harness::GameContentPath() / "settings" / "build.json");
    const nlohmann::json settings = nlohmann::json::parse(file);
    std::string members;
    for (const auto& [key, value] : settings.items()) {
        if (!key.starts_with("achievement_") && !key.starts_with("leaderboard_") && key != "gameServices") continue;
        members += (members.empty() ? "" : ", ") + nlohmann::json(key).dump() + ": " + value.dump();
    }
    return members;
}

}  // namespace zen::test
