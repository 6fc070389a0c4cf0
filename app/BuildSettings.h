#pragma once
// What a session needs to know of the content before it starts: the build settings
// (content/settings/build.json) and how many levels there are.
#include <filesystem>
#include <string>

namespace zen::app {

/// The scene a session starts with, "firstScene" of the build settings; throws ContentError.
[[nodiscard]] std::string FirstScene(const std::filesystem::path& contentDir);

/// The last level: the highest N with a template "LevelPrefabs/Level N"; 0 when there is none. The
/// level scene needs a template for every level up to its maxLevel, so in sound content this is
/// that number; a template missing below it is bad content, reported when its level loads.
[[nodiscard]] int LastLevel(const std::filesystem::path& contentDir);

}  // namespace zen::app
