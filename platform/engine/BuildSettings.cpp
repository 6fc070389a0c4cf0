#include "platform/engine/BuildSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/ContentLoader.h"

namespace zen::engine {

std::string BuildSetting(const std::filesystem::path& contentDir, const std::string& key) {
    const std::string source = "content/settings/build.json";
    std::ifstream file(contentDir / "settings" / "build.json", std::ios::binary);
    if (!file) throw ContentError(source + ": no such file");
    std::ostringstream text;
    text << file.rdbuf();

    nlohmann::json settings;
    try {
        settings = nlohmann::json::parse(text.str());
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
