#pragma once
// One build setting as the JSON value it is, for settings that are records rather than texts
// (the house ads' "houseAds"). Apart from BuildSettings.h because the JSON header is costly to
// compile; only files that read JSON anyway include this one.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace zen::engine {

/// The value of `key` in the build settings of `contentDir`, or null when the file has no such
/// key; throws ContentError when the file is missing, malformed or not a JSON object.
[[nodiscard]] nlohmann::json BuildSettingJson(const std::filesystem::path& contentDir, const std::string& key);

}  // namespace zen::engine
