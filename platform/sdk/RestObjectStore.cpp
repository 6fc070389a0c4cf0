/*
 * Turns the backend's operations into HTTP requests with JSON bodies and checks the answers before
 * handing them on. The constructor settles whether the server address may be used; a refusal is
 * stored and thrown at each request, not at construction. Request is the single way to the network
 * and turns failed sends, bad statuses and malformed answers into BackendError. Names that become
 * part of a path pass CheckName, while filters are escaped into the query.
 */
#include "platform/sdk/RestObjectStore.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "platform/engine/Log.h"
#include "platform/sdk/BackendJson.h"
#include "platform/sdk/HttpClient.h"
#include "platform/sdk/WebAddress.h"

namespace zen::sdk {

namespace {

// Ids and class names go into request paths: only the characters the server itself uses.
void CheckName(const std::string& name, const char* what) {
    // The character is taken as unsigned because isalnum is undefined for negative values, which
    // bytes above 127 can be in a plain char.
    const bool plain = !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-';
    });
    if (!plain) throw BackendError(std::string("the ") + what + " \"" + engine::OneLine(name.substr(0, 64)) + "\" is not a plain name");
}

// Users have a path of their own; a class such as "score" becomes "/classes/score".
std::string ClassPath(const std::string& className) {
    CheckName(className, "class name");
    return className == "_User" ? "/users" : "/classes/" + className;
}

// UTC with whole seconds: the milliseconds are always written as 000. The result has 24
// characters, so it fits the buffer with its end mark.
std::string IsoTime(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000Z", &utc);
    return text;
}

// Takes a text the answer must have: a missing key, another type and an empty text are refused
// alike. `where` names the request in the error.
std::string Text(const nlohmann::json& answer, const char* key, const std::string& where) {
    const auto it = answer.find(key);
    if (it == answer.end() || !it->is_string() || it->get<std::string>().empty())
        throw BackendError(where + ": the answer has no text \"" + key + "\"");
    return it->get<std::string>();
}

// "?where=..." for the filter's equality and bound, escaped for the address.
std::string QueryText(const BackendFilter& filter) {
    nlohmann::json where = {{filter.key, ToJson(filter.value)}};
    // The bound is strict: aboveKey "coins" with above 100 adds "coins": {"$gt": 100}, which a
    // record with exactly 100 does not pass.
    if (!filter.aboveKey.empty()) where[filter.aboveKey] = {{"$gt", filter.above}};
    return "?where=" + EscapeUrlComponent(where.dump());
}

}  // namespace

// The timeout is rounded to whole milliseconds, so 2.5 seconds become 2500. A bad address does not
// throw here: it is logged once and leaves base_ empty.
RestObjectStore::RestObjectStore(BackendSettings settings, const std::filesystem::path& dataDir)
    : Backend(std::move(settings), dataDir),
      timeout_(std::lround(settings_.timeoutSeconds * 1000.0)) {
    if (const std::optional<WebAddress> address = WebAddress::Parse(settings_.serverUrl); !address) {
        refusal_ = "the backend server address is not a web address";
    } else {
        loopback_ = address->IsLoopback();
        // Plain http passes only for a loopback host; https passes for any host.
        if (address->scheme != "https" && !(address->scheme == "http" && loopback_))
            refusal_ = "the backend server " + address->scheme + "://" + address->host +
                       " is refused: it must be https (or http on loopback)";
    }
    if (!refusal_.empty()) {
        engine::Debug::LogError(engine::OneLine(refusal_));
        return;
    }
    // The request paths start with a slash, so one left at the end of the address would be
    // doubled.
    base_ = settings_.serverUrl;
    while (!base_.empty() && base_.back() == '/') base_.pop_back();
}

// Sends one request and returns its answer, which is certain to be a JSON object. A null `body`
// sends an empty one, and a null `session` leaves the session header out, as the login needs.
nlohmann::json RestObjectStore::Request(const char* method, const std::string& path, const std::string& query,
                                        const nlohmann::json* body, const Session* session) const {
    const std::string where = std::string(method) + " " + path;
    if (!refusal_.empty()) throw BackendError(refusal_);
    HttpRequest request{method, base_ + path + query, {{"X-Parse-Application-Id", settings_.applicationId},
                                                      {"Content-Type", "application/json"}},
                        body ? body->dump() : std::string(), timeout_, loopback_};
    if (!settings_.clientKey.empty()) request.headers.emplace_back("X-Parse-Client-Key", settings_.clientKey);
    if (session) request.headers.emplace_back("X-Parse-Session-Token", session->token);
    const HttpResponse response = SendHttpRequest(request);
    if (response.outcome == HttpResponse::Outcome::timedOut)
        throw BackendError(where + ": no answer within " + std::to_string(timeout_.count()) + " ms");
    if (response.outcome == HttpResponse::Outcome::failed) throw BackendError(where + ": " + response.problem);
    const long status = response.status;
    // Parsing without exceptions gives a discarded value for bad JSON. An error page in HTML thus
    // still reaches the status check and is reported by its HTTP status.
    const nlohmann::json json = nlohmann::json::parse(response.body, nullptr, false);
    if (status < 200 || status > 299) {
        std::string line = where + ": HTTP status " + std::to_string(status);
        // The order of the tests matters: indexing a const object by a key it lacks is undefined,
        // so contains comes first. The server's message is cut to 200 bytes and put on one line.
        if (json.is_object() && json.contains("error") && json["error"].is_string())
            line += ": " + engine::OneLine(json["error"].get<std::string>().substr(0, 200));
        throw BackendError(line);
    }
    if (json.is_discarded()) throw BackendError(where + ": the answer is not JSON");
    if (!json.is_object()) throw BackendError(where + ": the answer is not a JSON object");
    return json;
}

// Sent without a session, since the answer is what supplies one. The same request serves new and
// returning users: the server finds or makes the user from the provider's data.
Backend::LoggedIn RestObjectStore::LogIn(const SocialLogin& login) {
    const nlohmann::json body = {
        {"authData",
         {{login.provider,
           {{"id", login.userId}, {"access_token", login.accessToken}, {"expiration_date", IsoTime(login.expiration)}}}}}};
    const nlohmann::json answer = Request("POST", "/users", "", &body, nullptr);
    const std::string userId = Text(answer, "objectId", "the login");
    // The id goes into the path when the user is updated later, so it is checked as soon as it
    // arrives.
    CheckName(userId, "user id");
    return {{userId, Text(answer, "sessionToken", "the login")}, FieldsFromJson(answer, "user " + userId)};
}

std::string RestObjectStore::Create(const Session& session, const std::string& className,
                                    const BackendFields& fields) {
    // Refused before anything is sent, with the same error as the local store.
    if (className == "_User") throw BackendError("a user is made by a login");
    const nlohmann::json body = ToJson(fields);
    const std::string path = ClassPath(className);
    const std::string id = Text(Request("POST", path, "", &body, &session), "objectId", "POST " + path);
    CheckName(id, "object id");
    return id;
}

// Whether the session may change the object is left to the server, whose refusal comes back as a
// BackendError from Request.
void RestObjectStore::Update(const Session& session, const std::string& className, const std::string& objectId,
                             const BackendFields& fields) {
    CheckName(objectId, "object id");
    const nlohmann::json body = ToJson(fields);
    (void)Request("PUT", ClassPath(className) + "/" + objectId, "", &body, &session);
}

std::vector<Backend::Record> RestObjectStore::Find(const Session& session, const std::string& className,
                                                   const BackendFilter& filter) {
    const std::string path = ClassPath(className);
    std::string query = QueryText(filter);
    if (!filter.descendingKey.empty()) {
        // The field name goes into the query unescaped, so it must be a plain name. The minus sign
        // before it asks for descending order.
        CheckName(filter.descendingKey, "field name");
        query += "&order=-" + filter.descendingKey;
    }
    // With a limit of 0 the parameter is left out, and the server's own default applies.
    if (filter.limit != 0) query += "&limit=" + std::to_string(filter.limit);
    const nlohmann::json answer = Request("GET", path, query, nullptr, &session);
    const auto results = answer.find("results");
    if (results == answer.end() || !results->is_array())
        throw BackendError("GET " + path + ": the answer has no list \"results\"");
    std::vector<Record> found;
    // One malformed result fails the whole search; the caller never gets a partial list.
    for (const nlohmann::json& object : *results) {
        if (!object.is_object()) throw BackendError("GET " + path + ": a result is not an object");
        const std::string id = Text(object, "objectId", "GET " + path);
        CheckName(id, "object id");
        found.push_back({id, FieldsFromJson(object, className + " " + id)});
    }
    return found;
}

std::int64_t RestObjectStore::Count(const Session& session, const std::string& className,
                                    const BackendFilter& filter) {
    const std::string path = ClassPath(className);
    // Asks for the number alone: limit=0 keeps the records out of the answer. The filter's own
    // limit and order play no part.
    const nlohmann::json answer = Request("GET", path, QueryText(filter) + "&count=1&limit=0", nullptr, &session);
    const auto count = answer.find("count");
    // A missing, fractional or negative count is refused, so the result is zero or more.
    if (count == answer.end() || !count->is_number_integer() || count->get<std::int64_t>() < 0)
        throw BackendError("GET " + path + ": the answer has no count");
    return count->get<std::int64_t>();
}

}  // namespace zen::sdk
