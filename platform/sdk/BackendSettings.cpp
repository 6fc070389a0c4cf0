/*
 * Reads the backend settings from the build settings and checks them field by field, so that a bad
 * value stops the load with the field's name instead of surfacing at the first request.
 */
#include "platform/sdk/BackendSettings.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/engine/BuildSettingJson.h"
#include "platform/engine/ContentLoader.h"

namespace zen::sdk {

namespace {

[[noreturn]] void Refuse(const std::string& field, const std::string& problem) {
    throw engine::ContentError("content/settings/build.json: backend." + field + ": " + problem);
}

// Being absent is an error even where an empty text is allowed, so choosing the local store takes
// an explicit empty "serverUrl".
std::string Text(const nlohmann::json& backend, const char* field, bool mayBeEmpty) {
    const auto it = backend.find(field);
    if (it == backend.end() || !it->is_string()) Refuse(field, "missing or not a text");
    if (!mayBeEmpty && it->get<std::string>().empty()) Refuse(field, "empty");
    return it->get<std::string>();
}

}  // namespace

BackendSettings BackendSettings::Load(const std::filesystem::path& contentDir) {
    const nlohmann::json backend = engine::BuildSettingJson(contentDir, "backend");
    if (!backend.is_object())
        throw engine::ContentError("content/settings/build.json: backend: missing or not an object");
    if (backend.contains("masterKey")) Refuse("masterKey", "the game never holds the server's master key; remove it");

    BackendSettings out;
    out.applicationId = Text(backend, "applicationId", false);
    out.serverUrl = Text(backend, "serverUrl", true);
    // The one key here that may be left out; when present it must still be a text.
    if (backend.contains("clientKey")) out.clientKey = Text(backend, "clientKey", true);
    out.authProvider = Text(backend, "authProvider", false);
    const auto timeout = backend.find("timeoutSeconds");
    if (timeout == backend.end() || !timeout->is_number()) Refuse("timeoutSeconds", "missing or not a number");
    out.timeoutSeconds = timeout->get<double>();
    // Both bounds are allowed. A NaN would pass the two comparisons, as it compares false with
    // everything, so the finite check is needed beside them.
    if (!std::isfinite(out.timeoutSeconds) || out.timeoutSeconds < 0.1 || out.timeoutSeconds > 300.0)
        Refuse("timeoutSeconds", "must be from 0.1 to 300");
    return out;
}

}  // namespace zen::sdk
