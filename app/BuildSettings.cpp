/*
 * Answers two questions about a content folder from its files alone: which scene comes first, and
 * how high the level templates go.
 */
#include "app/BuildSettings.h"

#include <charconv>
#include <string_view>

#include "platform/engine/BuildSettings.h"

namespace zen::app {

std::string FirstScene(const std::filesystem::path& contentDir) {
    return engine::BuildSetting(contentDir, "firstScene");
}

int LastLevel(const std::filesystem::path& contentDir) {
    // The files of resource paths "LevelPrefabs/Level N".
    constexpr std::string_view kPrefix = "Level ", kSuffix = ".json";
    int last = 0;
    std::error_code error;
    // A missing or unreadable folder sets the error instead of throwing, which ends the loop.
    for (std::filesystem::directory_iterator it(contentDir / "levels" / "LevelPrefabs", error), end;
         !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) continue;
        const char* first = name.data() + kPrefix.size();
        const char* digitsEnd = name.data() + name.size() - kSuffix.size();
        int level = 0;
        const auto [stop, problem] = std::from_chars(first, digitsEnd, level);
        // The digits must fill the whole gap: "Level 12.json" counts as 12, "Level 12b.json" stops
        // at 'b' and is skipped.
        if (problem == std::errc() && stop == digitsEnd && level > last) last = level;
    }
    return last;
}

}  // namespace zen::app
