#include "app/BuildSettings.h"

#include "platform/engine/BuildSettings.h"

namespace zen::app {

std::string FirstScene(const std::filesystem::path& contentDir) {
    return engine::BuildSetting(contentDir, "firstScene");
}

int LastLevel(const std::filesystem::path& contentDir) {
    // The file of resource path "LevelPrefabs/Level N".
    const std::filesystem::path templates = contentDir / "levels" / "LevelPrefabs";
    int last = 0;
    std::error_code ignored;
    while (std::filesystem::is_regular_file(templates / ("Level " + std::to_string(last + 1) + ".json"), ignored))
        ++last;
    return last;
}

}  // namespace zen::app
