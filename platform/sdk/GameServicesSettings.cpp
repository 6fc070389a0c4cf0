/*
 * Reads the game's achievements and leaderboards from the build settings and checks them while
 * loading, so later lookups work on complete entries. Load reads the "gameServices" object, and
 * Entries resolves each listed name to its identifier through GameServicesId, which reads a
 * separate top-level setting. The first problem found throws a ContentError, and no partly filled
 * settings are returned.
 */
#include "platform/sdk/GameServicesSettings.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/engine/BuildSettingJson.h"
#include "platform/engine/ContentLoader.h"

namespace zen::sdk {

namespace {

// Only names the file in messages; the reading goes through the content folder passed in.
constexpr const char* kSource = "content/settings/build.json";

[[noreturn]] void Refuse(const std::string& field, const std::string& problem) {
    throw engine::ContentError(std::string(kSource) + ": " + field + ": " + problem);
}

// For required texts: an empty one is refused just like a missing one.
std::string Text(const nlohmann::json& object, const std::string& field, const std::string& path) {
    const auto it = object.find(field);
    if (it == object.end() || !it->is_string() || it->get<std::string>().empty())
        Refuse(path + "." + field, "missing or not a text");
    return it->get<std::string>();
}

// Keeps the order of the file. `namePrefix` stops a leaderboard's name from being listed among the
// achievements and the reverse.
std::vector<GameServicesEntry> Entries(const std::filesystem::path& contentDir, const nlohmann::json& services,
                                       const std::string& field, std::string_view namePrefix) {
    const std::string path = "gameServices." + field;
    const auto list = services.find(field);
    if (list == services.end() || !list->is_array() || list->empty()) Refuse(path, "missing or not a list");
    std::vector<GameServicesEntry> out;
    std::set<std::string> ids;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& item = (*list)[i];
        const std::string at = path + "[" + std::to_string(i) + "]";
        if (!item.is_object()) Refuse(at, "not an object");
        GameServicesEntry entry;
        entry.name = Text(item, "name", at);
        if (!entry.name.starts_with(namePrefix))
            Refuse(at + ".name", "'" + entry.name + "' must start with " + std::string(namePrefix));
        entry.title = Text(item, "title", at);
        // The one optional field: when absent it stays empty, but a value of another kind is still
        // refused.
        const auto description = item.find("description");
        if (description != item.end() && !description->is_string()) Refuse(at + ".description", "not a text");
        if (description != item.end()) entry.description = description->get<std::string>();
        entry.id = GameServicesId(contentDir, entry.name);
        // insert reports false for an identifier already in this list, which also catches the same
        // name listed twice. Find returns the first match, so a second entry could never be
        // reached.
        if (!ids.insert(entry.id).second)
            Refuse(entry.name, "'" + entry.id + "' is the identifier of another entry too");
        out.push_back(std::move(entry));
    }
    return out;
}

// The pointer refers into the vector and lasts only as long as that vector is neither changed nor
// destroyed.
const GameServicesEntry* Find(const std::vector<GameServicesEntry>& entries, std::string_view id) {
    const auto it = std::find_if(entries.begin(), entries.end(), [id](const GameServicesEntry& e) { return e.id == id; });
    return it == entries.end() ? nullptr : &*it;
}

// Compares plain ASCII ranges, so the result does not depend on the locale.
bool IdCharacters(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

}  // namespace

GameServicesSettings GameServicesSettings::Load(const std::filesystem::path& contentDir) {
    const nlohmann::json services = engine::BuildSettingJson(contentDir, "gameServices");
    if (!services.is_object()) Refuse("gameServices", "missing or not an object");
    GameServicesSettings out;
    const auto delay = services.find("answerDelaySeconds");
    // The kind is tested before the value is read. Both ends are allowed: 0 and 60 pass, 60.5 does
    // not.
    if (delay == services.end() || !delay->is_number() || !std::isfinite(delay->get<double>()) ||
        delay->get<double>() < 0.0 || delay->get<double>() > 60.0)
        Refuse("gameServices.answerDelaySeconds", "missing or not a number from 0 to 60");
    out.answerDelaySeconds = delay->get<double>();
    out.localPlayerName = Text(services, "localPlayerName", "gameServices");
    out.achievements = Entries(contentDir, services, "achievements", "achievement_");
    out.leaderboards = Entries(contentDir, services, "leaderboards", "leaderboard_");
    return out;
}

const GameServicesEntry* GameServicesSettings::Achievement(std::string_view id) const { return Find(achievements, id); }

const GameServicesEntry* GameServicesSettings::Leaderboard(std::string_view id) const { return Find(leaderboards, id); }

bool IsGameServicesId(std::string_view id) {
    // The length test has to come first, because substr throws when the text is shorter than 12
    // characters. CgkIVq7Lm2XkEAIQAQ splits into CgkI, Vq7Lm2Xk, EAIQ and AQ, 4 + 8 + 4 + 2 = 18,
    // which puts EAIQ at position 12.
    return id.size() == 18 && id.starts_with("CgkI") && id.substr(12, 4) == "EAIQ" && IdCharacters(id);
}

// The setting is looked up anew at each call. A refusal names the console name itself as the
// field, since the identifier sits under it at the top level and not inside "gameServices".
std::string GameServicesId(const std::filesystem::path& contentDir, const std::string& name) {
    const nlohmann::json value = engine::BuildSettingJson(contentDir, name);
    if (!value.is_string()) Refuse(name, "missing or not a text");
    const std::string id = value.get<std::string>();
    if (!IsGameServicesId(id)) Refuse(name, "'" + id + "' is not of the form CgkI<8 characters>EAIQ<2 characters>");
    return id;
}

}  // namespace zen::sdk
