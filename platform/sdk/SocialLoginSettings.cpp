/*
 * Turns the "socialLogin" build settings into a checked struct, or throws at the first bad field.
 * Load reads the fields one after another, and the helpers stack up: Address relies on Text, and
 * both report through Refuse, which never returns. A caller therefore gets a complete set of
 * settings or none.
 */
#include "platform/sdk/SocialLoginSettings.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/engine/BuildSettingJson.h"
#include "platform/engine/ContentLoader.h"

namespace zen::sdk {

namespace {

[[noreturn]] void Refuse(const std::string& field, const std::string& problem) {
    throw engine::ContentError("content/settings/build.json: socialLogin." + field + ": " + problem);
}

std::string Text(const nlohmann::json& settings, const char* field) {
    const auto it = settings.find(field);
    if (it == settings.end() || !it->is_string() || it->get<std::string>().empty())
        Refuse(field, "missing or not a text");
    return it->get<std::string>();
}

std::string Address(const nlohmann::json& settings, const char* field) {
    std::string address = Text(settings, field);
    if (!address.starts_with("https://")) Refuse(field, "'" + address + "' is not an https address");
    return address;
}

}  // namespace

SocialLoginSettings SocialLoginSettings::Load(const std::filesystem::path& contentDir) {
    const nlohmann::json settings = engine::BuildSettingJson(contentDir, "socialLogin");
    if (!settings.is_object())
        throw engine::ContentError("content/settings/build.json: socialLogin: missing or not an object");
    SocialLoginSettings out;
    const auto delay = settings.find("answerDelaySeconds");
    if (delay == settings.end() || !delay->is_number()) Refuse("answerDelaySeconds", "missing or not a number");
    out.answerDelaySeconds = delay->get<double>();
    // Both limits are allowed: 0 and 10 load, 10.5 does not. The finite check is needed too, since
    // NaN compares false with either limit and would slip past them.
    if (!std::isfinite(out.answerDelaySeconds) || out.answerDelaySeconds < 0.0 || out.answerDelaySeconds > 10.0)
        Refuse("answerDelaySeconds", "must be from 0 to 10");
    out.localPlayerName = Text(settings, "localPlayerName");
    out.graphAddress = Address(settings, "graphAddress");
    while (out.graphAddress.ends_with('/')) out.graphAddress.pop_back();
    out.shareContentUrl = Address(settings, "shareContentUrl");
    out.sharePictureUrl = Address(settings, "sharePictureUrl");
    return out;
}

}  // namespace zen::sdk
