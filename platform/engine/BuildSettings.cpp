/*
 * Reads the build settings file and hands out single values as JSON, text or seconds. The typed
 * readers sit on BuildSettingJson, which parses the file anew for each call. They differ in what a
 * missing key means: BuildSetting throws, OptionalBuildSetting returns an empty text and
 * BuildSettingSeconds its fallback. Problems with the file or a value end in a ContentError that
 * starts with the file's name.
 */
#include "platform/engine/BuildSettings.h"

#include <nlohmann/json.hpp>

#include "platform/engine/BuildSettingJson.h"
#include "platform/engine/ContentLoader.h"
#include "platform/engine/RegularFile.h"

namespace zen::engine {

namespace {

const std::string kSource = "content/settings/build.json";

nlohmann::json ReadSettings(const std::filesystem::path& contentDir) {
    const FileBytes read = ReadRegularFile(contentDir / "settings" / "build.json");
    if (read.state == FileBytes::State::missing) throw ContentError(kSource + ": no such file");
    if (read.state == FileBytes::State::refused) throw ContentError(kSource + ": " + read.problem);

    nlohmann::json settings;
    try {
        settings = nlohmann::json::parse(read.bytes);
    } catch (const nlohmann::json::parse_error& e) {
        throw ContentError(kSource + ": malformed JSON at byte " + std::to_string(e.byte));
    } catch (const nlohmann::json::out_of_range&) {
        // The parser's word for a number beyond a double ("1e999").
        throw ContentError(kSource + ": a number is out of range");
    }
    return settings;
}

}  // namespace

nlohmann::json BuildSettingJson(const std::filesystem::path& contentDir, const std::string& key) {
    nlohmann::json settings = ReadSettings(contentDir);
    if (!settings.is_object()) throw ContentError(kSource + ": must be a JSON object");
    const auto value = settings.find(key);
    // A key set to null looks the same to the callers as a missing one, so it also yields the
    // fallback or the empty text.
    return value == settings.end() ? nullptr : *value;
}

std::string BuildSetting(const std::filesystem::path& contentDir, const std::string& key) {
    const nlohmann::json value = BuildSettingJson(contentDir, key);
    if (!value.is_string() || value.get<std::string>().empty())
        throw ContentError(kSource + ": \"" + key + "\" must be a non-empty text");
    return value.get<std::string>();
}

std::string OptionalBuildSetting(const std::filesystem::path& contentDir, const std::string& key) {
    const nlohmann::json value = BuildSettingJson(contentDir, key);
    if (value.is_null()) return {};
    if (!value.is_string()) throw ContentError(kSource + ": \"" + key + "\" must be a text");
    return value.get<std::string>();
}

double BuildSettingSeconds(const std::filesystem::path& contentDir, const std::string& key, double fallback) {
    const nlohmann::json value = BuildSettingJson(contentDir, key);
    if (value.is_null()) return fallback;
    // Whole numbers pass too: 5 gives 5.0, while -1 and the string "5" throw. The negated >= would
    // refuse a NaN as well.
    if (!value.is_number() || !(value.get<double>() >= 0.0))
        throw ContentError(kSource + ": \"" + key + "\" must be a number of seconds, 0 or more");
    return value.get<double>();
}

}  // namespace zen::engine
