#include "platform/engine/BuildSettings.h"

#include <nlohmann/json.hpp>

#include "platform/engine/ContentLoader.h"
#include "platform/engine/RegularFile.h"

namespace zen::engine {

std::string BuildSetting(const std::filesystem::path& contentDir, const std::string& key) {
    const std::string source = "content/settings/build.json";
    const FileBytes read = ReadRegularFile(contentDir / "settings" / "build.json");
    if (read.state == FileBytes::State::missing) throw ContentError(source + ": no such file");
    if (read.state == FileBytes::State::refused) throw ContentError(source + ": " + read.problem);

    nlohmann::json settings;
    try {
        settings = nlohmann::json::parse(read.bytes);
    } catch (const nlohmann::json::parse_error& e) {
        throw ContentError(source + ": malformed JSON at byte " + std::to_string(e.byte));
    } catch (const nlohmann::json::out_of_range&) {
        // The parser's word for a number beyond a double ("1e999").
        throw ContentError(source + ": a number is out of range");
    }
    const auto value = settings.is_object() ? settings.find(key) : settings.end();
    if (value == settings.end() || !value->is_string() || value->get<std::string>().empty())
        throw ContentError(source + ": \"" + key + "\" must be a non-empty text");
    return value->get<std::string>();
}

}  // namespace zen::engine
