#pragma once
// The build settings of the content: content/settings/build.json.
#include <filesystem>
#include <string>

namespace zen::app {

/// The scene a session starts with, "firstScene" of the build settings; throws ContentError.
[[nodiscard]] std::string FirstScene(const std::filesystem::path& contentDir);

}  // namespace zen::app
