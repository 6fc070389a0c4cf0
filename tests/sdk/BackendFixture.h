#pragma once
// What the backend client's tests share: the two stores to run a scenario against, waiting for a
// task while the main loop turns, and raw REST calls to a server of scripts/backend.sh.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/sdk/Backend.h"
#include "tests/support/TempFolder.h"

namespace zen::test {

/// The server scripts/backend.sh started, read from the connection file that ZENTROVA_BACKEND names.
struct BackendServer {
    std::string serverUrl;
    std::string applicationId;
    std::map<std::string, std::string> accounts;  ///< social id -> token the server accepts

    /// None when ZENTROVA_BACKEND is not set; `why` then says so.
    [[nodiscard]] static std::optional<BackendServer> Find(std::string& why);
};

/// Skips the test when no server is configured, except in CI (CI=true), where it fails.
#define ZEN_REQUIRE_BACKEND_SERVER(server)                                          \
    std::string why_;                                                               \
    const std::optional<BackendServer> server = BackendServer::Find(why_);          \
    if (!server) {                                                                  \
        if (std::getenv("CI")) FAIL() << why_;                                      \
        GTEST_SKIP() << why_;                                                       \
    }

/// Turns the main loop (drains posted calls) until `done` holds or `seconds` pass.
bool RunMainLoopUntil(const std::function<bool()>& done, double seconds = 15.0);

template <class T>
bool WaitFor(const sdk::BackendTask<T>& task, double seconds = 15.0) {
    return RunMainLoopUntil([&] { return task.IsCompleted(); }, seconds);
}

/// One raw REST call with `session` (or none); returns the HTTP status and fills `answer`.
long RawRequest(const BackendServer& server, const std::string& method, const std::string& path,
                const std::string& body, const std::string& session, nlohmann::json& answer);

}  // namespace zen::test
