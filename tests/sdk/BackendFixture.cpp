/*
 * Prepares a scenario for either the local store or a real server, and gives tests a main loop to
 * wait with and a way to send raw REST calls. UseStore fills settings and accounts together; for a
 * server, the accounts keep a copy of it, so that their destructor can remove what was added
 * there.
 */
#include "tests/sdk/BackendFixture.h"

#include <chrono>
#include <thread>

#include "platform/engine/MainThread.h"
#include "platform/sdk/HttpClient.h"

namespace zen::test {

void PrintTo(Store store, std::ostream* out) { *out << (store == Store::local ? "local store" : "server"); }

std::string StoreName(const ::testing::TestParamInfo<Store>& info) {
    return info.param == Store::local ? "LocalStore" : "Server";
}

StoreAccounts::~StoreAccounts() {
    if (server_)
        for (const auto& [id, token] : list_) server_->RemoveAccount(id);
}

void UseStore(Store store, sdk::BackendSettings& settings, StoreAccounts& accounts) {
    if (store == Store::local) {
        accounts.list_ = {{"local-player-1", "local-token-1"}, {"local-player-2", "local-token-2"}};
        return;
    }
    ZEN_REQUIRE_BACKEND_SERVER(found);
    settings.serverUrl = found->serverUrl;
    settings.applicationId = found->applicationId;
    accounts.server_ = found;
    accounts.list_ = {found->AddAccount(), found->AddAccount()};
}

bool RunMainLoopUntil(const std::function<bool()>& done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        // Checked after `done`, so `done` is asked at least once even when `seconds` is 0.
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine::MainThread::Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

long RawRequest(const BackendServer& server, const std::string& method, const std::string& path,
                const std::string& body, const std::string& session, nlohmann::json& answer) {
    sdk::HttpRequest request{method,
                             server.serverUrl + path,
                             {{"X-Parse-Application-Id", server.applicationId}, {"Content-Type", "application/json"}},
                             body,
                             std::chrono::seconds(10),
                             true};
    if (!session.empty()) request.headers.emplace_back("X-Parse-Session-Token", session);
    const sdk::HttpResponse response = sdk::SendHttpRequest(request);
    // Parsing without exceptions: a body that isn't JSON leaves a discarded value in `answer`
    // instead of throwing here.
    answer = nlohmann::json::parse(response.body, nullptr, false);
    // 0 is no HTTP status, so a request that got no answer fails a caller's comparison with 200,
    // 400 or 404.
    return response.outcome == sdk::HttpResponse::Outcome::answered ? response.status : 0;
}

}  // namespace zen::test
