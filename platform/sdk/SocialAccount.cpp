/*
 * Creates the device's account and converts it to and from JSON text. Decode checks each field it
 * reads and throws SocialAccountError at the first bad one; Encode writes the form that Decode
 * accepts.
 */
#include "platform/sdk/SocialAccount.h"

#include <nlohmann/json.hpp>

#include "platform/sdk/RandomText.h"

namespace zen::sdk {

namespace {

// An empty text is refused like a missing one. The message names the field but not its value,
// which may be the token.
std::string Text(const nlohmann::json& json, const char* field) {
    const auto it = json.find(field);
    if (it == json.end() || !it->is_string() || it->get<std::string>().empty())
        throw SocialAccountError(std::string(field) + ": missing or not a text");
    return it->get<std::string>();
}

}  // namespace

std::filesystem::path SocialAccount::FilePath(const std::filesystem::path& dataDir) {
    return dataDir / "social" / "account.json";
}

SocialAccount SocialAccount::New(std::string firstName) {
    // Filled in the struct's declaration order; id, firstName and token are all strings, so
    // reordering those fields would mix them up without an error.
    return {"local-" + RandomHex(16), std::move(firstName), RandomHex(40), false, {}};
}

SocialAccount SocialAccount::Decode(const std::string& bytes) {
    // With exceptions off, malformed text gives a discarded value, which the object check below
    // refuses.
    const nlohmann::json json = nlohmann::json::parse(bytes, nullptr, false);
    if (!json.is_object()) throw SocialAccountError("not a JSON object");
    SocialAccount out;
    out.id = Text(json, "id");
    out.firstName = Text(json, "firstName");
    out.token = Text(json, "token");
    const auto loggedIn = json.find("loggedIn");
    if (loggedIn != json.end() && !loggedIn->is_boolean()) throw SocialAccountError("loggedIn: not true or false");
    // An absent flag counts as logged out.
    out.loggedIn = loggedIn != json.end() && loggedIn->get<bool>();
    const auto answers = json.find("graphAnswers");
    if (answers != json.end()) {
        if (!answers->is_object()) throw SocialAccountError("graphAnswers: not an object");
        for (const auto& [path, answer] : answers->items()) {
            if (!answer.is_string()) throw SocialAccountError("graphAnswers." + path + ": not a text");
            out.graphAnswers[path] = answer.get<std::string>();
        }
    }
    return out;
}

std::string SocialAccount::Encode() const {
    nlohmann::json json = {{"id", id}, {"firstName", firstName}, {"token", token}, {"loggedIn", loggedIn}};
    // Left out when empty, which Decode accepts.
    if (!graphAnswers.empty()) json["graphAnswers"] = graphAnswers;
    return json.dump(2) + "\n";
}

}  // namespace zen::sdk
