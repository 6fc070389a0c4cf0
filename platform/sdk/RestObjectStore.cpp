#include "platform/sdk/RestObjectStore.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <mutex>

#include "platform/engine/Log.h"
#include "platform/sdk/BackendJson.h"

namespace zen::sdk {

namespace {

using Url = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;

std::string UrlPart(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK) return {};
    std::string out(text);
    curl_free(text);
    return out;
}

bool IsLoopback(std::string host) {
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
    if (host == "localhost" || host == "[::1]") return true;
    unsigned a = 0, b = 0, c = 0, d = 0;
    char end = 0;
    return std::sscanf(host.c_str(), "%u.%u.%u.%u%c", &a, &b, &c, &d, &end) == 4 && a == 127 && b < 256 && c < 256 &&
           d < 256;
}

// Ids and class names go into request paths: only the characters the server itself uses.
void CheckName(const std::string& name, const char* what) {
    const bool plain = !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-';
    });
    if (!plain) throw BackendError(std::string("the ") + what + " \"" + engine::OneLine(name.substr(0, 64)) + "\" is not a plain name");
}

std::string ClassPath(const std::string& className) {
    CheckName(className, "class name");
    return className == "_User" ? "/users" : "/classes/" + className;
}

std::string IsoTime(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000Z", &utc);
    return text;
}

std::string Text(const nlohmann::json& answer, const char* key, const std::string& where) {
    const auto it = answer.find(key);
    if (it == answer.end() || !it->is_string() || it->get<std::string>().empty())
        throw BackendError(where + ": the answer has no text \"" + key + "\"");
    return it->get<std::string>();
}

std::size_t Collect(char* bytes, std::size_t size, std::size_t count, void* body) {
    static_cast<std::string*>(body)->append(bytes, size * count);
    return size * count;
}

// "?where=..." for the filter's equality and bound, escaped for the address.
std::string QueryText(const BackendFilter& filter) {
    nlohmann::json where = {{filter.key, ToJson(filter.value)}};
    if (!filter.aboveKey.empty()) where[filter.aboveKey] = {{"$gt", filter.above}};
    const std::string text = where.dump();
    const std::unique_ptr<char, decltype(&curl_free)> escaped(
        curl_easy_escape(nullptr, text.c_str(), static_cast<int>(text.size())), curl_free);
    if (!escaped) throw BackendError("libcurl could not encode the query");
    return std::string("?where=") + escaped.get();
}

}  // namespace

RestObjectStore::RestObjectStore(BackendSettings settings, const std::filesystem::path& dataDir)
    : Backend(std::move(settings), dataDir),
      // libcurl reads a time-out of 0 as none at all.
      timeoutMilliseconds_(std::max(1L, std::lround(settings_.timeoutSeconds * 1000.0))) {
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    const Url url(curl_url(), curl_url_cleanup);
    if (!url || curl_url_set(url.get(), CURLUPART_URL, settings_.serverUrl.c_str(), 0) != CURLUE_OK) {
        refusal_ = "the backend server address is not a web address";
    } else {
        const std::string scheme = UrlPart(url.get(), CURLUPART_SCHEME);
        const std::string host = UrlPart(url.get(), CURLUPART_HOST);
        loopback_ = IsLoopback(host);
        if (scheme != "https" && !(scheme == "http" && loopback_))
            refusal_ = "the backend server " + scheme + "://" + host + " is refused: it must be https (or http on loopback)";
    }
    if (!refusal_.empty()) {
        engine::Debug::LogError(engine::OneLine(refusal_));
        return;
    }
    base_ = settings_.serverUrl;
    while (!base_.empty() && base_.back() == '/') base_.pop_back();
}

nlohmann::json RestObjectStore::Request(const char* method, const std::string& path, const std::string& query,
                                        const nlohmann::json* body, const Session* session) const {
    const std::string where = std::string(method) + " " + path;
    if (!refusal_.empty()) throw BackendError(refusal_);
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) throw BackendError(where + ": libcurl could not start a request");

    std::vector<std::string> headers = {"X-Parse-Application-Id: " + settings_.applicationId,
                                        "Content-Type: application/json"};
    if (!settings_.clientKey.empty()) headers.push_back("X-Parse-Client-Key: " + settings_.clientKey);
    if (session) headers.push_back("X-Parse-Session-Token: " + session->token);
    const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> list(
        [&] {
            curl_slist* out = nullptr;
            for (const std::string& header : headers) out = curl_slist_append(out, header.c_str());
            return out;
        }(),
        curl_slist_free_all);

    const std::string address = base_ + path + query;
    const std::string sent = body ? body->dump() : std::string();
    std::string answer;
    curl_easy_setopt(curl.get(), CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, loopback_ ? "http,https" : "https");
    curl_easy_setopt(curl.get(), CURLOPT_CUSTOMREQUEST, method);
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, list.get());
    if (body) curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, sent.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);  // no SIGALRM for time-outs: we are on a worker
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, timeoutMilliseconds_);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &answer);
    if (const CURLcode result = curl_easy_perform(curl.get()); result != CURLE_OK) {
        if (result == CURLE_OPERATION_TIMEDOUT)
            throw BackendError(where + ": no answer within " + std::to_string(timeoutMilliseconds_) + " ms");
        throw BackendError(where + ": " + curl_easy_strerror(result));
    }
    long status = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    const nlohmann::json json = nlohmann::json::parse(answer, nullptr, false);
    if (status < 200 || status > 299) {
        std::string line = where + ": HTTP status " + std::to_string(status);
        if (json.is_object() && json.contains("error") && json["error"].is_string())
            line += ": " + engine::OneLine(json["error"].get<std::string>().substr(0, 200));
        throw BackendError(line);
    }
    if (json.is_discarded()) throw BackendError(where + ": the answer is not JSON");
    if (!json.is_object()) throw BackendError(where + ": the answer is not a JSON object");
    return json;
}

Backend::LoggedIn RestObjectStore::LogIn(const SocialLogin& login) {
    const nlohmann::json body = {
        {"authData",
         {{login.provider,
           {{"id", login.userId}, {"access_token", login.accessToken}, {"expiration_date", IsoTime(login.expiration)}}}}}};
    const nlohmann::json answer = Request("POST", "/users", "", &body, nullptr);
    const std::string userId = Text(answer, "objectId", "the login");
    CheckName(userId, "user id");
    return {{userId, Text(answer, "sessionToken", "the login")}, FieldsFromJson(answer, "user " + userId)};
}

std::string RestObjectStore::Create(const Session& session, const std::string& className,
                                    const BackendFields& fields) {
    if (className == "_User") throw BackendError("a user is made by a login");
    const nlohmann::json body = ToJson(fields);
    const std::string path = ClassPath(className);
    const std::string id = Text(Request("POST", path, "", &body, &session), "objectId", "POST " + path);
    CheckName(id, "object id");
    return id;
}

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
        CheckName(filter.descendingKey, "field name");
        query += "&order=-" + filter.descendingKey;
    }
    if (filter.limit != 0) query += "&limit=" + std::to_string(filter.limit);
    const nlohmann::json answer = Request("GET", path, query, nullptr, &session);
    const auto results = answer.find("results");
    if (results == answer.end() || !results->is_array())
        throw BackendError("GET " + path + ": the answer has no list \"results\"");
    std::vector<Record> found;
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
    const nlohmann::json answer = Request("GET", path, QueryText(filter) + "&count=1&limit=0", nullptr, &session);
    const auto count = answer.find("count");
    if (count == answer.end() || !count->is_number_integer() || count->get<std::int64_t>() < 0)
        throw BackendError("GET " + path + ": the answer has no count");
    return count->get<std::int64_t>();
}

}  // namespace zen::sdk
