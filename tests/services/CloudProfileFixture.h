#pragma once
// The level scene with the social login and the cloud profile on a store of the test's choosing:
// the embedded local store, or a server (a real one of scripts/backend.sh, or a canned loopback
// one). The device's social account is written to its data folder beforehand, as a player would.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game_flow/GameManager.h"
#include "platform/sdk/Backend.h"
#include "platform/sdk/SocialLogin.h"
#include "tests/support/ContentOverlay.h"
#include "tests/support/Harness.h"
#include "tests/support/TempFolder.h"

namespace zen::test {

struct SocialTestAccount {
    std::string id;
    std::string firstName;
    std::string token;
};

/// A record of class "playerdata" as a test plants it.
struct CloudRecord {
    std::int32_t level = 30;
    std::int32_t coins = 500;
    std::int32_t score = 1200;
    std::vector<std::int32_t> skins = {2, 5};
    std::int32_t selectedBall = 5;
    bool withSelectedBall = true;
};

class CloudProfile {
public:
    /// `store.serverUrl` empty: the local store in the data folder.
    CloudProfile(sdk::BackendSettings store, SocialTestAccount account);

    [[nodiscard]] Harness& harness() { return *harness_; }
    [[nodiscard]] const SocialTestAccount& account() const { return account_; }
    [[nodiscard]] static GameManager& game() { return *GameManager::instance; }
    [[nodiscard]] static sdk::SocialLogin& social() { return *sdk::SocialLogin::current(); }

    /// The account file of the data folder; `graphAnswers` replace the provider's answers.
    void WriteAccount(bool loggedIn, const std::map<std::string, std::string>& graphAnswers = {}) const;
    /// Plants the player's cloud record, before the device starts.
    void PlantRecord(const CloudRecord& record);
    /// The level scene on a device at `level` with `coins`, bought `skins` and selected `skin`.
    void StartDevice(std::int32_t level, std::int32_t coins, const std::vector<std::int32_t>& skins,
                     std::int32_t skin);
    /// Runs frames until `done` holds, for at most `seconds` of real time: the store's answers take
    /// the time they take, whatever the game clock says.
    bool RunUntil(const std::function<bool()>& done, double seconds = 15.0);
    /// The login control, and Continue on the consent card.
    void PressLogin();
    /// Waits until the level scene has loaded again after the merge; false after 15 s.
    bool WaitForReload(int loadsBefore);
    /// Logs in and waits for the merge's reload.
    bool LogInAndMerge();
    /// The player's cloud records as another client of the same store finds them.
    std::vector<sdk::BackendObject> Cloud();
    /// Waits until the first cloud record's `key` holds `value`; false after 15 s.
    bool WaitForCloud(const std::string& key, std::int64_t value);
    /// Waits until `holds` holds for the first cloud record (a missing field fails it); false after 15 s.
    bool WaitForCloud(const std::function<bool(const sdk::BackendObject&)>& holds);
    /// Waits until the player's backend user, as another client's login gets it, has
    /// "displayname" `name`; false after 15 s.
    bool WaitForDisplayName(const std::string& name);
    /// The texts of a file of the data folder ("" when there is none).
    [[nodiscard]] std::string DataFile(const std::string& name) const;

private:
    /// A second client of the store, logged in as the player; its data folder is its own.
    std::shared_ptr<sdk::Backend> OtherClient(TempFolder& data);
    /// Asks `holds` again every 0.1 s until it is true (a missing field counts as false); false after 15 s.
    bool Poll(const std::function<bool()>& holds);

    sdk::BackendSettings store_;
    SocialTestAccount account_;
    TempFolder work_{"cloud"};
    std::unique_ptr<ContentOverlay> content_;
    std::unique_ptr<Harness> harness_;
};

/// A fresh local test account with a random id and token.
[[nodiscard]] SocialTestAccount LocalTestAccount(std::string firstName = "Ann");

}  // namespace zen::test
