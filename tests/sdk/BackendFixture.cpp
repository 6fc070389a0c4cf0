#include "tests/sdk/BackendFixture.h"

#include <curl/curl.h>

#include <chrono>
#include <thread>

#include "platform/engine/MainThread.h"

namespace zen::test {

namespace {

std::size_t Collect(char* bytes, std::size_t size, std::size_t count, void* body) {
    static_cast<std::string*>(body)->append(bytes, size * count);
    return size * count;
}

}  // namespace

void PrintTo(Store store, std::ostream* out) { *out << (store == Store::local ? "local store" : "server"); }

std::string StoreName(const ::testing::TestParamInfo<Store>& info) {
    return info.param == Store::local ? "LocalStore" : "Server";
}

void UseStore(Store store, sdk::BackendSettings& settings, std::vector<std::pair<std::string, std::string>>& accounts) {
    if (store == Store::local) {
        accounts = {{"local-player-1", "local-token-1"}, {"local-player-2", "local-token-2"}};
        return;
    }
    ZEN_REQUIRE_BACKEND_SERVER(found);
    settings.serverUrl = found->serverUrl;
    settings.applicationId = found->applicationId;
    accounts.assign(found->accounts.begin(), found->accounts.end());
}

bool RunMainLoopUntil(const std::function<bool()>& done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine::MainThread::Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

long RawRequest(const BackendServer& server, const std::string& method, const std::string& path,
                const std::string& body, const std::string& session, nlohmann::json& answer) {
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    curl_slist* headers = curl_slist_append(nullptr, ("X-Parse-Application-Id: " + server.applicationId).c_str());
    headers = curl_slist_append(headers, "Content-Type: application/json");
    if (!session.empty()) headers = curl_slist_append(headers, ("X-Parse-Session-Token: " + session).c_str());
    const std::string url = server.serverUrl + path;
    std::string text;
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_CUSTOMREQUEST, method.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers);
    if (!body.empty()) curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, 10000L);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &text);
    long status = 0;
    if (curl_easy_perform(curl.get()) == CURLE_OK) curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    answer = nlohmann::json::parse(text, nullptr, false);
    return status;
}

}  // namespace zen::test
