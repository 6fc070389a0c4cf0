#pragma once
// What the backend client's tests share: the two stores to run a scenario against, waiting for a
// task while the main loop turns, and raw REST calls to a server of scripts/backend.sh.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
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

/// A scenario's test accounts (social id, token). On a server they are made for the one test:
/// the server keeps its records from run to run, and a player's records past the first page of
/// answers (100) would hide the ones a test looks for. They leave the accounts file at the end.
class StoreAccounts {
public:
    StoreAccounts() = default;
    ~StoreAccounts();
    StoreAccounts(const StoreAccounts&) = delete;
    StoreAccounts& operator=(const StoreAccounts&) = delete;

    const std::pair<std::string, std::string>& operator[](std::size_t n) const { return list_.at(n); }

private:
    friend void UseStore(Store store, sdk::BackendSettings& settings, StoreAccounts& accounts);
    std::vector<std::pair<std::string, std::string>> list_;
    std::optional<BackendServer> server_;  // the server that made them
};

/// Points `settings` at `store` and gives it two test accounts. With no server configured the
/// server's scenario is skipped (in CI it fails).
void UseStore(Store store, sdk::BackendSettings& settings, StoreAccounts& accounts);

/// One raw REST call with `session` (or none); returns the HTTP status and fills `answer`.
long RawRequest(const BackendServer& server, const std::string& method, const std::string& path,
                const std::string& body, const std::string& session, nlohmann::json& answer);

}  // namespace zen::test
