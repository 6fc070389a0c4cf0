/*
 * Locates a running backend through the environment and edits the accounts file it shares with
 * that server. Find goes from ZENTROVA_BACKEND to the connection file and on to the accounts file.
 * AddAccount and RemoveAccount each read the file afresh, change one entry and write it back
 * through WriteAccounts; the `accounts` map stays as Find loaded it.
 */
#include "tests/support/BackendServer.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/sdk/RandomText.h"

namespace zen::test {

namespace {

nlohmann::json ReadJson(const std::string& file) {
    std::ifstream in(file);
    // With exceptions off, a missing or malformed file gives a discarded value, for which
    // is_object() is false; Find relies on this to return a reason instead of throwing.
    return nlohmann::json::parse(in, nullptr, false);
}

}  // namespace

std::optional<BackendServer> BackendServer::Find(std::string& why) {
    const char* file = std::getenv("ZENTROVA_BACKEND");
    if (!file || !*file) {
        why = "no backend server: run scripts/backend.sh start and set ZENTROVA_BACKEND to its connection file";
        return std::nullopt;
    }
    const nlohmann::json connection = ReadJson(file);
    if (!connection.is_object()) {
        why = std::string("ZENTROVA_BACKEND names ") + file + ", which is not a connection file";
        return std::nullopt;
    }
    BackendServer server;
    server.serverUrl = connection.value("serverUrl", "");
    server.applicationId = connection.value("applicationId", "");
    server.accountsFile = connection.value("accountsFile", "");
    server.webOrigins = connection.value("webOrigins", std::vector<std::string>());
    const nlohmann::json accounts = ReadJson(server.accountsFile);
    if (accounts.is_object()) server.accounts = accounts.get<std::map<std::string, std::string>>();
    if (server.accounts.size() < 2) {
        why = std::string("the connection file ") + file + " names fewer than two test accounts";
        return std::nullopt;
    }
    return server;
}

std::pair<std::string, std::string> BackendServer::AddAccount() const {
    const std::pair<std::string, std::string> account{"test-player-" + sdk::RandomHex(12), sdk::RandomHex(32)};
    // Read from disk, not taken from `accounts`, so that entries added since Find survive the
    // rewrite.
    nlohmann::json known = ReadJson(accountsFile);
    known[account.first] = account.second;
    WriteAccounts(known.dump());
    return account;
}

void BackendServer::RemoveAccount(const std::string& id) const {
    nlohmann::json known = ReadJson(accountsFile);
    known.erase(id);
    WriteAccounts(known.dump());
}

void BackendServer::WriteAccounts(const std::string& json) const {
    // Whole or not at all: the server may read the file at any moment.
    const std::string temporary = accountsFile + ".new-" + sdk::RandomHex(8);
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the rename.
    std::ofstream(temporary) << json << "\n";
    std::filesystem::permissions(temporary, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // Both names lie in the same folder, so the rename stays within one file system and replaces
    // the old file without copying.
    std::filesystem::rename(temporary, accountsFile);
}

}  // namespace zen::test
