#include "app/BuildSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/ContentLoader.h"

namespace zen::app {

std::string FirstScene(const std::filesystem::path& contentDir) {
    const std::string source = "content/settings/build.json";
    std::ifstream file(contentDir / "settings" / "build.json", std::ios::binary);
    if (!file) throw engine::ContentError(source + ": no such file");
    std::ostringstream text;
    text << file.rdbuf();

    nlohmann::json settings;
    try {
        settings = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        throw engine::ContentError(source + ": malformed JSON at byte " + std::to_string(e.byte));
    }
    const auto scene = settings.is_object() ? settings.find("firstScene") : settings.end();
    if (scene == settings.end() || !scene->is_string() || scene->get<std::string>().empty())
        throw engine::ContentError(source + ": \"firstScene\" must name a scene");
    return scene->get<std::string>();
}

}  // namespace zen::app
