#pragma once
// The build settings of the content, content/settings/build.json: the first scene and the
// addresses of the outside world (store page and the like), configuration rather than code.
#include <filesystem>
#include <string>

namespace zen::engine {

/// The non-empty text `key` of the build settings in `contentDir`; throws ContentError naming the
/// file and the key when the file, the key or its text is missing.
[[nodiscard]] std::string BuildSetting(const std::filesystem::path& contentDir, const std::string& key);

}  // namespace zen::engine
