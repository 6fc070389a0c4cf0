#pragma once
// What a session needs to know of the content before it starts: the build settings
// (content/settings/build.json) and how many levels there are.
#include <filesystem>
#include <string>

namespace zen::app {

/// The scene a session starts with, "firstScene" of the build settings; throws ContentError.
[[nodiscard]] std::string FirstScene(const std::filesystem::path& contentDir);

/// The last level: the highest N with the templates of levels 1 to N all present. The level scene
/// requires a template for every level up to its maxLevel, so this is that number; 0 when there
/// are none.
[[nodiscard]] int LastLevel(const std::filesystem::path& contentDir);

}  // namespace zen::app
