#pragma once
// The object-store server scripts/backend.sh started, for the tests labelled "backend": read from
// the connection file that ZENTROVA_BACKEND names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zen::test {

struct BackendServer {
    std::string serverUrl;
    std::string applicationId;
    std::string accountsFile;
    std::map<std::string, std::string> accounts;  ///< social id -> token the server accepts
    std::vector<std::string> webOrigins;          ///< the pages a browser may call the server from

    /// None when ZENTROVA_BACKEND is not set; `why` then says so.
    [[nodiscard]] static std::optional<BackendServer> Find(std::string& why);
    /// A new account of the server's social provider (id, token), for a test that needs a player
    /// with nothing in the cloud yet: added to the accounts file, which the provider reads at
    /// every login.
    [[nodiscard]] std::pair<std::string, std::string> AddAccount() const;
    /// Takes an account AddAccount made out of the accounts file again.
    void RemoveAccount(const std::string& id) const;

private:
    void WriteAccounts(const std::string& json) const;
};

/// Skips the test when no server is configured, except in CI (CI=true), where it fails.
#define ZEN_REQUIRE_BACKEND_SERVER(server)                                          \
    std::string why_;                                                               \
    const std::optional<BackendServer> server = BackendServer::Find(why_);          \
    if (!server) {                                                                  \
        if (std::getenv("CI")) FAIL() << why_;                                      \
        GTEST_SKIP() << why_;                                                       \
    }

}  // namespace zen::test
