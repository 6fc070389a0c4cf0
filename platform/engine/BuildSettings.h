#pragma once
// The build settings of the content, content/settings/build.json: the first scene and the
// addresses of the outside world (store page and the like), configuration rather than code.
#include <filesystem>
#include <string>

namespace zen::engine {

/// The non-empty text `key` of the build settings in `contentDir`; throws ContentError naming the
/// file and the key when the file, the key or its text is missing.
[[nodiscard]] std::string BuildSetting(const std::filesystem::path& contentDir, const std::string& key);

/// The text `key`, or an empty text when the file has no such key; throws ContentError when the
/// file is missing or malformed or the value is not a text.
[[nodiscard]] std::string OptionalBuildSetting(const std::filesystem::path& contentDir, const std::string& key);

/// The number of seconds `key`, or `fallback` when the file has no such key; throws ContentError
/// when the file is missing or malformed or the value is not a number of 0 or more.
[[nodiscard]] double BuildSettingSeconds(const std::filesystem::path& contentDir, const std::string& key,
                                         double fallback);

}  // namespace zen::engine
