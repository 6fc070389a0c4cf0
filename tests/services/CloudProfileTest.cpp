// The cloud profile's scenarios from the level scene's login control, the same against the local
// store and against a real server of scripts/backend.sh (the "BackendServer" instance, CTest label
// "backend"): the first login's record or merge, the pushes, logout and login again, the kept
// secrets, and a record the merge cannot read.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game_flow/Configure.h"
#include "meta/SkinsChanger.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/sdk/BackendStartUp.h"
#include "platform/sdk/GameServices.h"
#include "platform/sdk/NativePopup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/FacebookLogin.h"
#include "tests/services/CloudProfileFixture.h"
#include "tests/support/BackendServer.h"

namespace zen::test {
namespace {

using engine::Prefs;

enum class Store { local, server };

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of Store. Failure messages then show the store's words instead of a raw value.
void PrintTo(Store store, std::ostream* out) { *out << (store == Store::local ? "local store" : "server"); }

// The two instantiations at the end of the file run each test body once per store; GetParam()
// tells which one is in use.
class CloudProfileTest : public ::testing::TestWithParam<Store> {
protected:
    // The parameter is turned into store settings first, because the fixture takes its store and
    // account at construction. On the local store serverUrl stays empty, which the fixture reads
    // as the embedded store.
    void SetUp() override {
        sdk::BackendSettings store;
        SocialTestAccount account = LocalTestAccount();
        if (GetParam() == Store::server) {
            ZEN_REQUIRE_BACKEND_SERVER(server);
            store.serverUrl = server->serverUrl;
            store.applicationId = server->applicationId;
            const auto [id, token] = server->AddAccount();
            account = {id, "Ann", token};
            // Kept after the account has been added, so a filled server_ also tells TearDown that
            // there is an account to remove.
            server_ = server;
        }
        cloud = std::make_unique<CloudProfile>(store, account);
        // The log's path lies in the harness's data folder, so the harness must exist first. The
        // test on secrets reads this file back through DataFile.
        engine::TheLog().SetFile(cloud->harness().dataPath() / "zentrova.log");
    }
    // GoogleTest calls this while the members still exist: the log lets go of its file before the
    // data folder's owner is destroyed, and the account id can still be read from cloud.
    void TearDown() override {
        engine::TheLog().SetFile({});
        if (server_) server_->RemoveAccount(cloud->account().id);
    }

    // A missing list reads as an empty one, so a test that expects no bought skins passes in
    // either state.
    [[nodiscard]] static std::vector<std::int32_t> Bought() {
        return Configure::instance->playerDat.playerSkinBoughtIDs.value_or(std::vector<std::int32_t>{});
    }
    /// A device at level 40 with 20 coins and skin 2 logs in over the cloud record of level 30,
    /// 500 coins, score 1200 and skins 2 and 5 with 5 selected, and merges.
    void LogInOverTheCloudRecord() {
        // The empty braces take CloudRecord's defaults, and the record has to be planted before
        // the device starts.
        cloud->PlantRecord({});
        cloud->StartDevice(40, 20, {2}, 2);
        // A failed ASSERT leaves just this helper. Callers therefore wrap the call in
        // ASSERT_NO_FATAL_FAILURE, or they would go on testing a device that has not merged.
        ASSERT_TRUE(cloud->LogInAndMerge());
    }
    std::string Text(const std::string& path) {
        return cloud->harness().Object(path).GetComponent<ui::Text>()->text;
    }

    // Held by pointer because it can be built only after SetUp has chosen the store and the
    // account.
    std::unique_ptr<CloudProfile> cloud;

private:
    std::optional<BackendServer> server_;
};

TEST_P(CloudProfileTest, AFirstLoginWithNoCloudRecordMakesOneFromTheLocalProgressAndKeepsIt) {
    cloud->StartDevice(7, 120, {3}, 3);
    // StartDevice takes no score, so it is set here, before the login builds the new record from
    // the local progress.
    Configure::instance->playerDat.score = 640;
    ASSERT_TRUE(cloud->LogInAndMerge());

    EXPECT_EQ(Prefs::GetInt("LastLevel"), 7);
    EXPECT_EQ(Configure::instance->playerDat.coins, 120);
    EXPECT_EQ(Configure::instance->playerDat.score, 640);
    EXPECT_EQ(Bought(), std::vector<std::int32_t>{3});
    EXPECT_EQ(Prefs::GetInt("Skin"), 3);
    EXPECT_EQ(Prefs::GetInt("NotAgain"), 2);
    EXPECT_EQ(Prefs::GetString("FBUserID"), cloud->account().id);
    EXPECT_EQ(Prefs::GetString("FB_UserName"), "Ann");
    EXPECT_TRUE(cloud->harness().log().Contains("user.IsKeyDirty(profile) = True"));
    // The name is read through another client's login, which shows that it reached the store and
    // not just this device's copy of the user.
    EXPECT_TRUE(cloud->WaitForDisplayName("Ann"));

    // The local values hold as soon as the merge has reloaded the scene, while the push to the
    // store may still be under way. The record is read once its level has arrived.
    ASSERT_TRUE(cloud->WaitForCloud("LastUnlockedLevel", 7));
    const std::vector<sdk::BackendObject> records = cloud->Cloud();
    // One record means that the login did not add a second one; as an ASSERT it also guards the
    // records[0] reads below.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].GetInt("Coins"), 120);
    EXPECT_EQ(records[0].GetInt("Score"), 640);
    EXPECT_EQ(records[0].GetList("UserBoughtBalls"), std::vector<std::int32_t>{3});
    EXPECT_EQ(records[0].GetInt("SelectedBall"), 3);
    EXPECT_EQ(records[0].GetText("fbid"), cloud->account().id);
    // This is the backend's own id for the user, unlike the record's fbid, which is the social
    // account's id.
    EXPECT_EQ(Prefs::GetString("Parse_userID"), sdk::BackendStartUp::Client()->CurrentUser()->ObjectId());
}

TEST_P(CloudProfileTest, AFirstLoginMergesTheCloudRecordOverTheDeviceAndShowsTheLoggedInControl) {
    ASSERT_NO_FATAL_FAILURE(LogInOverTheCloudRecord());

    EXPECT_EQ(Prefs::GetInt("LastLevel"), 30);  // also over the higher local level
    EXPECT_EQ(Configure::instance->playerDat.coins, 500);
    EXPECT_EQ(Configure::instance->playerDat.score, 1200);
    // The record's skins are appended to the device's without removing duplicates: {2} followed by
    // {2, 5} gives {2, 2, 5}.
    EXPECT_EQ(Bought(), (std::vector<std::int32_t>{2, 2, 5}));
    EXPECT_EQ(Prefs::GetInt("Skin"), 5);
    EXPECT_EQ(Prefs::GetInt("NotAgain"), 31);
    EXPECT_EQ(GameManager::instance->levelID, 30);
    // The merged progress is on disk at once.
    Configure::instance->playerDat.coins = 0;
    // Coins were zeroed in memory just before, so the 500 read next can come only from the saved
    // data. Had the merge not saved, the device's older amount would show up instead.
    Configure::instance->LoadData();
    EXPECT_EQ(Configure::instance->playerDat.coins, 500);

    const std::string userId = Prefs::GetString("Parse_userID");
    // With an empty id the caption check below would accept a bare "ID : ".
    ASSERT_FALSE(userId.empty());
    EXPECT_EQ(Text("Canvas/SettingsPanel/Facebook/Caption"), "Logout");
    EXPECT_EQ(Text("Canvas/SettingsPanel/ParseID"), "ID : " + userId);
    auto& picture = *cloud->harness().Object("Canvas/SettingsPanel/ProfileSlot/Profile").GetComponent<ui::Image>();
    // The profile picture may arrive after the reload, so frames are run until the sprite is set,
    // for at most 2 seconds of real time.
    ASSERT_TRUE(cloud->RunUntil([&] { return picture.sprite != nullptr; }, 2.0));
    EXPECT_EQ(picture.sprite->width(), 50);
    EXPECT_EQ(picture.color().w, 1.0f);
    // Guards the comparison that follows: an empty first name would let an empty caption pass.
    ASSERT_FALSE(cloud->account().firstName.empty());
    EXPECT_EQ(Text("Canvas/SettingsPanel/ProfileSlot/Caption"), cloud->account().firstName);
}

TEST_P(CloudProfileTest, AWinPushesTheScoreAndTheAdvancedLevel) {
    ASSERT_NO_FATAL_FAILURE(LogInOverTheCloudRecord());
    // 1500 is above the 1200 merged from the cloud, so finding it there later proves a new push.
    // The win likewise moves the level from 30 to 31.
    GameManager::instance->score = 1500;
    GameManager::instance->PlayerWin();
    cloud->harness().RunFrames(1);
    EXPECT_EQ(Prefs::GetInt("LastLevel"), 31);
    ASSERT_TRUE(cloud->WaitForCloud("LastUnlockedLevel", 31));
    EXPECT_TRUE(cloud->WaitForCloud("Score", 1500));
    // The pushes changed the existing record; a push that created its own would make this 2.
    EXPECT_EQ(cloud->Cloud().size(), 1u);
}

TEST_P(CloudProfileTest, EveryChangeOfCoinsSkinsOrTheSelectedSkinIsPushedToItsField) {
    ASSERT_NO_FATAL_FAILURE(LogInOverTheCloudRecord());
    GameManager& game = CloudProfile::game();
    game.AddCoin(11);
    // The merged 500 coins plus 11 give the 511 awaited in the cloud.
    game.SaveCoin();
    EXPECT_TRUE(cloud->WaitForCloud("Coins", 511));
    game.SaveSkinID(4);
    // The overload that takes a key compares one integer, so a list needs a predicate. Skin 4 is
    // added behind the merged {2, 2, 5}.
    EXPECT_TRUE(cloud->WaitForCloud([](const sdk::BackendObject& record) {
        return record.GetList("UserBoughtBalls") == std::vector<std::int32_t>{2, 2, 5, 4};
    }));
    cloud->harness().Object("SkinsChanger").GetComponent<SkinsChanger>()->CurrentSkinSelect(4);
    EXPECT_TRUE(cloud->WaitForCloud("SelectedBall", 4));
    EXPECT_EQ(cloud->Cloud().size(), 1u);
}

TEST_P(CloudProfileTest, LogoutWipesTheDeviceAndTheNextLoginBringsTheCloudProgressBack) {
    ASSERT_NO_FATAL_FAILURE(LogInOverTheCloudRecord());

    // With the player logged in, the same control asks for confirmation of a logout instead of
    // starting a login.
    CloudProfile::game().LoginToFB();
    const auto dialog = sdk::NativePopup::current();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title, "Facebook Logout");
    EXPECT_EQ(dialog->text, "You will lose your progress \nNote: Login back to get your progress");
    EXPECT_EQ(dialog->buttons, (std::vector<std::string>{"SignOut", "Cancel"}));
    // Read before the button is pressed, because WaitForReload detects the reload by comparing
    // with this count. Read afterwards, it could already include that reload.
    const int loads = cloud->harness().engine().sceneLoadCount();
    // Index 0 is "SignOut", the first entry of the button list checked above.
    sdk::NativePopup::Press(0);
    ASSERT_TRUE(cloud->WaitForReload(loads));
    cloud->harness().RunFrames(2);
    EXPECT_FALSE(CloudProfile::social().IsLoggedIn());
    // The default of -1 tells a stored 0 from a key that does not exist.
    EXPECT_EQ(Prefs::GetInt("OnfirstLogin", -1), 0);
    EXPECT_EQ(Prefs::GetInt("LastLevel"), 1);
    EXPECT_EQ(Configure::instance->playerDat.coins, 0);
    EXPECT_TRUE(Bought().empty());
    EXPECT_EQ(Text("Canvas/SettingsPanel/Facebook/Caption"), "Login");
    EXPECT_EQ(cloud->harness().Object("Canvas/SettingsPanel/ProfileSlot/Profile").GetComponent<ui::Image>()->sprite,
              nullptr);
    EXPECT_EQ(Text("Canvas/SettingsPanel/ProfileSlot/Caption"), "Guest");
    EXPECT_TRUE(cloud->WaitForCloud("Coins", 500));  // the cloud record stays

    ASSERT_TRUE(cloud->LogInAndMerge());
    EXPECT_EQ(Prefs::GetInt("LastLevel"), 30);
    EXPECT_EQ(Configure::instance->playerDat.coins, 500);
    // The logout emptied the device's list, so the record's skins stand alone here, without the
    // doubled 2 of a first merge over skin 2.
    EXPECT_EQ(Bought(), (std::vector<std::int32_t>{2, 5}));
    EXPECT_EQ(Prefs::GetInt("Skin"), 5);
}

TEST_P(CloudProfileTest, NoTokenOrKeyReachesTheLogTheAnalyticsFileOrTheSettings) {
    ASSERT_NO_FATAL_FAILURE(LogInOverTheCloudRecord());
    // Coins, a win and two seconds of play give the log and the analytics something to write
    // before they are searched.
    GameManager::instance->AddCoin(5);
    GameManager::instance->PlayerWin();
    cloud->harness().RunSeconds(2.0);

    // The session file is where the store's own session token is kept, so it is the source of the
    // second secret and is not among the places searched.
    const nlohmann::json session = nlohmann::json::parse(cloud->DataFile("backend/session.json"));
    const std::vector<std::string> secrets = {cloud->account().token, session.at("token").get<std::string>()};
    std::string captured;
    // The newline between entries keeps the end of one line and the start of the next from forming
    // a match together.
    for (const engine::LogLine& line : cloud->harness().log().lines()) captured += line.text + "\n";
    const std::map<std::string, std::string> places = {{"zentrova.log", cloud->DataFile("zentrova.log")},
                                                       {"analytics.jsonl", cloud->DataFile("analytics.jsonl")},
                                                       {"prefs.json", cloud->DataFile("prefs.json")},
                                                       {"the log", captured}};
    // DataFile answers "" for a missing file, and a search of empty text finds nothing. These
    // checks keep such a result from passing as proof.
    EXPECT_FALSE(places.at("zentrova.log").empty());
    EXPECT_FALSE(places.at("prefs.json").empty());
    for (const std::string& secret : secrets) {
        // An empty secret would be found at position 0 of any text, and a very short one could
        // turn up by chance.
        ASSERT_GE(secret.size(), 8u);
        for (const auto& [name, text] : places) EXPECT_EQ(text.find(secret), std::string::npos) << name;
    }
}

TEST_P(CloudProfileTest, ACloudRecordMissingAFieldIsNotMergedAndNothingIsLost) {
    CloudRecord record;
    record.withSelectedBall = false;
    cloud->PlantRecord(record);
    cloud->StartDevice(40, 20, {2}, 2);
    // LogInAndMerge waits for a reload, which must not happen here. The test counts the loads
    // itself, presses the login and waits for the refusal in the log.
    const int loads = cloud->harness().engine().sceneLoadCount();
    cloud->PressLogin();
    ASSERT_TRUE(cloud->RunUntil([&] { return cloud->harness().log().Contains("not merged"); }, 15.0));
    // One more second gives an unwanted reload or a second merge attempt time to show up in the
    // counts below.
    cloud->harness().RunSeconds(1.0);

    EXPECT_EQ(cloud->harness().log().Count("cloud profile: not merged"), 1);
    EXPECT_TRUE(cloud->harness().log().Contains("no field SelectedBall"));
    EXPECT_EQ(cloud->harness().engine().sceneLoadCount(), loads);
    EXPECT_EQ(Prefs::GetInt("OnfirstLogin", 0), 0);
    EXPECT_EQ(Prefs::GetInt("LastLevel"), 40);
    EXPECT_EQ(Configure::instance->playerDat.coins, 20);
    EXPECT_EQ(Bought(), std::vector<std::int32_t>{2});
    // The login's black cover is lifted again, so the game stays playable.
    EXPECT_FALSE(cloud->harness().Object("Canvas/BlackPanel").activeSelf());
    // The cloud still holds its own 500, so the refused merge did not push the device's 20 coins
    // over it.
    EXPECT_TRUE(cloud->WaitForCloud("Coins", 500));
}

TEST_P(CloudProfileTest, AWinReportedToGameServicesReachesTheSharedLeaderboardOnlyOnAServer) {
    ASSERT_NO_FATAL_FAILURE(LogInOverTheCloudRecord());
    sdk::GameServices& services = *sdk::GameServices::current();
    // Game services have a sign-in of their own, apart from the social login, and the win must
    // come after it to be reported.
    services.Authenticate(false, {});
    services.AcceptConsent();
    ASSERT_TRUE(cloud->RunUntil([&] { return services.IsAuthenticated(); }));
    GameManager::instance->PlayerWin();
    ASSERT_TRUE(cloud->RunUntil([&] { return !services.Leaderboards().front().scores.empty(); }));
    // Taken from the device's board instead of a fixed number, so the server's row is compared
    // with what was really reported.
    const std::int64_t reported = services.Leaderboards().front().scores.front().score;

    const std::shared_ptr<sdk::Backend> client = sdk::BackendStartUp::Client();
    // Looks up this user's rows of class "score", running frames until the answer is in. A failed
    // query counts as no rows, so the polling below simply asks again.
    const auto shared = [&] {
        const auto found = client->Query("score").WhereEqualTo("userid", client->CurrentUser()->Pointer()).FindAsync();
        EXPECT_TRUE(cloud->RunUntil([&] { return found.IsCompleted(); }));
        return found.IsFaulted() ? std::vector<sdk::BackendObject>{} : found.Result();
    };
    if (GetParam() == Store::local) {
        // That something does not arrive cannot be waited for, so a second is allowed to pass
        // before the store is asked.
        cloud->harness().RunSeconds(1.0);
        EXPECT_TRUE(shared().empty()) << "the local store keeps the boards on the device";
        EXPECT_FALSE(services.Leaderboards().front().shared.has_value());
        return;
    }
    std::vector<sdk::BackendObject> scores;
    // Each round runs a complete query, which itself runs frames, and leaves its rows in `scores`
    // for the checks after the loop.
    EXPECT_TRUE(cloud->RunUntil([&] {
        scores = shared();
        return !scores.empty();
    }));
    ASSERT_EQ(scores.size(), 1U);
    EXPECT_EQ(scores[0].GetLong("score"), reported);
    services.ShowLeaderboardUI();
    EXPECT_TRUE(cloud->RunUntil([&] {
        // The standing has to carry both the reported best and a rank; one without the other keeps
        // the wait going.
        const auto standing = services.Leaderboards().front().shared;
        return standing && standing->best == reported && standing->rank.has_value();
    }));
}

// The prefix and the returned suffix become part of the test's full name, as in
// LocalStore/CloudProfileTest.X/local, so a filter can pick the tests that need no server.
INSTANTIATE_TEST_SUITE_P(LocalStore, CloudProfileTest, ::testing::Values(Store::local),
                         [](const auto&) { return "local"; });
// The "BackendServer" prefix is what sets the server runs apart by name; renaming it changes what
// a filter on that name selects.
INSTANTIATE_TEST_SUITE_P(BackendServer, CloudProfileTest, ::testing::Values(Store::server),
                         [](const auto&) { return "server"; });

}  // namespace
}  // namespace zen::test
