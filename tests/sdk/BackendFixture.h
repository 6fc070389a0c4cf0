#pragma once
// What the backend client's tests share: the two stores to run a scenario against, waiting for a
// task while the main loop turns, and raw REST calls to a server of scripts/backend.sh.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/sdk/Backend.h"
#include "tests/support/BackendServer.h"
#include "tests/support/TempFolder.h"

namespace zen::test {

/// Turns the main loop (drains posted calls) until `done` holds or `seconds` pass.
bool RunMainLoopUntil(const std::function<bool()>& done, double seconds = 15.0);

template <class T>
bool WaitFor(const sdk::BackendTask<T>& task, double seconds = 15.0) {
    return RunMainLoopUntil([&] { return task.IsCompleted(); }, seconds);
}

/// The store a scenario runs against: the local one, or the server ZENTROVA_BACKEND names.
enum class Store { local, server };
void PrintTo(Store store, std::ostream* out);
/// "LocalStore" or "Server", for the names of a scenario's instances.
std::string StoreName(const ::testing::TestParamInfo<Store>& info);
/// Points `settings` at `store` and gives its test accounts (social id, token), two or more. With no
/// server configured the server's scenario is skipped (in CI it fails).
void UseStore(Store store, sdk::BackendSettings& settings, std::vector<std::pair<std::string, std::string>>& accounts);

/// One raw REST call with `session` (or none); returns the HTTP status and fills `answer`.
long RawRequest(const BackendServer& server, const std::string& method, const std::string& path,
                const std::string& body, const std::string& session, nlohmann::json& answer);

}  // namespace zen::test
