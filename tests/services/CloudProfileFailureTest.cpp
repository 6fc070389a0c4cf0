// What the cloud profile does when the store fails it: a server that is down or restarted, a
// login refused, a query that times out, an answer of the wrong kinds, and social answers the
// profile cannot use. Nothing is merged and nothing local is lost; once the store is back the
// next login merges and the next push lands.
#include <gtest/gtest.h>

#include <cstdlib>

#include "game_flow/Configure.h"
#include "meta/NativeMessage.h"
#include "platform/engine/Prefs.h"
#include "platform/sdk/Device.h"
#include "platform/sdk/NativePopup.h"
#include "services/FacebookLogin.h"
#include "tests/services/CloudProfileFixture.h"
#include "tests/support/BackendServer.h"
#include "tests/support/LoopbackHttpServer.h"

namespace zen::test {
namespace {

using engine::Prefs;
using Reply = LoopbackHttpServer::Reply;

const Reply kLoggedIn{200, R"({"objectId": "u1", "sessionToken": "r:canned-session-token"})"};

/// Whether the device still holds the progress it had before the login: level 40, 20 coins, skin 2.
::testing::AssertionResult DeviceUntouched() {
    const PlayerData& progress = Configure::instance->playerDat;
    if (Prefs::GetInt("LastLevel") != 40 || progress.coins != 20 || Prefs::GetInt("Skin") != 2 ||
        progress.playerSkinBoughtIDs != std::vector<std::int32_t>{2} || Prefs::GetInt("OnfirstLogin", 0) != 0)
        return ::testing::AssertionFailure() << "the device's progress changed";
    return ::testing::AssertionSuccess();
}

/// Logs in on a device at level 40 and waits until the login has given up; true when it has, with
/// one line about it, no reload and the login's cover lifted.
::testing::AssertionResult LoginGivesUp(CloudProfile& cloud, const std::string& line) {
    cloud.StartDevice(40, 20, {2}, 2);
    const int loads = cloud.harness().engine().sceneLoadCount();
    cloud.PressLogin();
    if (!cloud.RunUntil([&] { return cloud.harness().log().Contains(line); }))
        return ::testing::AssertionFailure() << "no line \"" << line << "\"";
    cloud.RunUntil([] { return false; }, 0.5);
    if (cloud.harness().log().Count("cloud profile:") != 1)
        return ::testing::AssertionFailure() << cloud.harness().log().Count("cloud profile:") << " lines";
    if (cloud.harness().engine().sceneLoadCount() != loads) return ::testing::AssertionFailure() << "reloaded";
    if (cloud.harness().Object("Canvas/BlackPanel").activeSelf())
        return ::testing::AssertionFailure() << "the black cover stays";
    return ::testing::AssertionSuccess();
}

sdk::BackendSettings At(const std::string& url, double timeoutSeconds = 10.0) {
    sdk::BackendSettings store;
    store.serverUrl = url;
    store.timeoutSeconds = timeoutSeconds;
    return store;
}

TEST(CloudProfileFailureTest, AServerThatIsDownLeavesTheDeviceAsItWas) {
    CloudProfile cloud(At("http://127.0.0.1:9/parse/"), LocalTestAccount());
    EXPECT_TRUE(LoginGivesUp(cloud, "cloud profile: the backend login failed"));
    EXPECT_TRUE(DeviceUntouched());
}

struct CannedServer {
    const char* name;
    std::vector<Reply> replies;
    const char* line;
};

class CannedServerTest : public ::testing::TestWithParam<CannedServer> {};

TEST_P(CannedServerTest, NoMergeOneLineAndTheDeviceAsItWas) {
    LoopbackHttpServer server(GetParam().replies.front());
    for (std::size_t i = 1; i < GetParam().replies.size(); ++i) server.Then(GetParam().replies[i]);
    CloudProfile cloud(At(server.url() + "/parse/", 0.5), LocalTestAccount());
    EXPECT_TRUE(LoginGivesUp(cloud, GetParam().line));
    EXPECT_TRUE(DeviceUntouched());
    EXPECT_GE(server.requests(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CannedServerTest,
    ::testing::Values(
        CannedServer{"LoginRefused", {{500, R"({"code": 1, "error": "Internal server error."})"}},
                     "cloud profile: the backend login failed"},
        CannedServer{"QueryTimesOut", {kLoggedIn, {200, "", true}}, "cloud profile: not merged"},
        CannedServer{"AnswerOfTheWrongKinds",
                     {kLoggedIn,
                      {200, R"({"results": [{"objectId": "r1", "LastUnlockedLevel": 30, "Coins": "lots",
                                 "Score": 3, "UserBoughtBalls": [5], "SelectedBall": 5}]})"}},
                     "cloud profile: not merged"}),
    [](const auto& test) { return std::string(test.param.name); });

/// The social network's answer to the profile request, replaced through the account file's knob.
class ProfileAnswerTest : public ::testing::Test {
protected:
    void Answer(const std::string& me) {
        cloud.WriteAccount(false, {{"/me?fields=first_name,id", me}});
        cloud.StartDevice(40, 20, {2}, 2);
    }
    CloudProfile cloud{sdk::BackendSettings{}, LocalTestAccount()};
};

TEST_F(ProfileAnswerTest, OneThatIsNotJsonIsSaidOnceAndNothingIsMerged) {
    Answer("<html>Service Unavailable</html>");
    cloud.PressLogin();
    ASSERT_TRUE(cloud.RunUntil([&] { return cloud.harness().log().Contains("social profile:"); }));
    cloud.RunUntil([] { return false; }, 0.5);
    EXPECT_EQ(cloud.harness().log().Count("social profile: the answer is not a JSON object"), 1);
    EXPECT_FALSE(cloud.harness().log().Contains("user.IsKeyDirty"));
    EXPECT_TRUE(DeviceUntouched());
    EXPECT_FALSE(cloud.harness().Object("Canvas/BlackPanel").activeSelf());
}

TEST_F(ProfileAnswerTest, OneWithoutTheIdStillSavesTheNameAndMergesAsUsual) {
    Answer(R"({"first_name": "Ann"})");
    ASSERT_TRUE(cloud.LogInAndMerge());
    EXPECT_EQ(cloud.harness().log().Count("social profile: the answer has no id"), 1);
    EXPECT_EQ(Prefs::GetString("FB_UserName"), "Ann");
    EXPECT_EQ(Prefs::GetInt("NotAgain"), 2);
    EXPECT_EQ(Prefs::GetInt("LastLevel"), 40);
}

TEST_F(ProfileAnswerTest, OneWithoutAnyKnownKeyMergesWithAnEmptyProfile) {
    Answer(R"({"unexpected": 1})");
    ASSERT_TRUE(cloud.LogInAndMerge());
    EXPECT_EQ(Prefs::GetString("FB_UserName", "unset"), "");
}

TEST(CloudProfileControlTest, OfflineTheLoginControlSaysSoAndACancelledLoginChangesNothing) {
    CloudProfile cloud(sdk::BackendSettings{}, LocalTestAccount());
    cloud.StartDevice(40, 20, {2}, 2);
    sdk::Device::SetNetworkReachable(false);
    CloudProfile::game().LoginToFB();
    ASSERT_TRUE(sdk::NativePopup::current());
    EXPECT_EQ(sdk::NativePopup::current()->title, "Network");
    EXPECT_EQ(sdk::NativePopup::current()->text, "No Internet Access");
    EXPECT_EQ(CloudProfile::social().screen(), sdk::SocialLogin::Screen::None);
    sdk::NativePopup::Press(0);
    sdk::Device::SetNetworkReachable(true);

    CloudProfile::game().LoginToFB();
    ASSERT_EQ(CloudProfile::social().screen(), sdk::SocialLogin::Screen::Consent);
    EXPECT_TRUE(cloud.harness().log().Contains(" Failed ")) << "the game was hidden by the card";
    CloudProfile::social().Close();
    cloud.RunUntil([] { return false; }, 0.5);
    EXPECT_FALSE(CloudProfile::social().IsLoggedIn());
    EXPECT_FALSE(cloud.harness().Object("Canvas/BlackPanel").activeSelf());
    EXPECT_TRUE(DeviceUntouched());
}

TEST(CloudProfileControlTest, TheConsentCardShowsOverTheGameAndEscapeOrContinueAnswerIt) {
    CloudProfile cloud(sdk::BackendSettings{}, LocalTestAccount());
    cloud.StartDevice(40, 20, {2}, 2);
    Harness& harness = cloud.harness();
    engine::GameObject& card = harness.Object("Canvas/SocialLogin/Consent");
    EXPECT_FALSE(card.activeSelf());
    CloudProfile::game().LoginToFB();
    harness.RunFrames(1);
    EXPECT_TRUE(card.activeSelf());
    harness.PressKey(engine::KeyCode::Escape);
    harness.RunFrames(2);
    EXPECT_FALSE(card.activeSelf());
    EXPECT_EQ(CloudProfile::social().screen(), sdk::SocialLogin::Screen::None);

    CloudProfile::game().LoginToFB();
    harness.RunFrames(1);
    harness.Click("Canvas/SocialLogin/Consent/Card/Accept");
    harness.RunFrames(1);
    EXPECT_FALSE(card.activeSelf());
    EXPECT_TRUE(cloud.RunUntil([] { return engine::Prefs::GetInt("OnfirstLogin", 0) == 1; }));
}

TEST(CloudProfileControlTest, AShareThatIsCancelledSaysSoAndOneThatIsPostedSaysNothing) {
    CloudProfile cloud(sdk::BackendSettings{}, LocalTestAccount());
    cloud.StartDevice(40, 20, {2}, 2);
    ASSERT_TRUE(cloud.LogInAndMerge());
    FacebookLogin::Instance->Share(1500, 12);
    ASSERT_EQ(CloudProfile::social().screen(), sdk::SocialLogin::Screen::Share);
    EXPECT_NE(CloudProfile::social().ScreenText().find("Completed Level 12 with score of 1500!"), std::string::npos);
    CloudProfile::social().Accept();
    cloud.RunUntil([] { return false; }, 0.5);
    EXPECT_FALSE(sdk::NativePopup::current());

    FacebookLogin::Instance->Share(1500, 12);
    CloudProfile::social().Close();
    ASSERT_TRUE(cloud.RunUntil([] { return sdk::NativePopup::current().has_value(); }, 2.0));
    EXPECT_EQ(sdk::NativePopup::current()->title, "Network");
    EXPECT_EQ(sdk::NativePopup::current()->text, "Facebook Share Failed - ");
}

/// Against the real server, stopped and started again by scripts/backend.sh.
class BackendServerRestartTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZEN_REQUIRE_BACKEND_SERVER(server);
        sdk::BackendSettings store;
        store.serverUrl = server->serverUrl;
        store.applicationId = server->applicationId;
        const auto [id, token] = server->AddAccount();
        cloud = std::make_unique<CloudProfile>(store, SocialTestAccount{id, "Ann", token});
        server_ = server;
    }
    void TearDown() override {
        if (server_) server_->RemoveAccount(cloud->account().id);
    }
    static void Server(const char* command) {
        const std::string script = std::string(ZEN_SOURCE_DIR) + "/scripts/backend.sh " + command + " >/dev/null";
        ASSERT_EQ(std::system(script.c_str()), 0) << command;
    }
    std::unique_ptr<CloudProfile> cloud;

private:
    std::optional<BackendServer> server_;
};

TEST_F(BackendServerRestartTest, AFirstLoginWhileTheServerIsDownMergesAtTheNextStartOnceItIsBack) {
    Server("stop");
    EXPECT_TRUE(LoginGivesUp(*cloud, "cloud profile: the backend login failed"));
    EXPECT_TRUE(DeviceUntouched());
    Server("start");
    const int loads = cloud->harness().engine().sceneLoadCount();
    CloudProfile::game().ReloadScene();
    ASSERT_TRUE(cloud->WaitForReload(loads));
    // The level scene's start finishes the first login.
    ASSERT_TRUE(cloud->WaitForReload(loads + 1));
    EXPECT_EQ(Prefs::GetInt("OnfirstLogin", 0), 1);
    EXPECT_TRUE(cloud->WaitForCloud("LastUnlockedLevel", 40));
}

TEST_F(BackendServerRestartTest, APushWhileTheServerIsDownIsSaidAndTheNextOneLands) {
    cloud->StartDevice(40, 20, {2}, 2);
    ASSERT_TRUE(cloud->LogInAndMerge());
    ASSERT_TRUE(cloud->WaitForCloud("Coins", 20));
    Server("stop");
    GameManager& game = CloudProfile::game();
    game.AddCoin(5);
    game.SaveCoin();
    ASSERT_TRUE(cloud->RunUntil([&] { return cloud->harness().log().Contains("cloud profile: Coins not sent"); }));
    EXPECT_EQ(Configure::instance->playerDat.coins, 25);
    Server("start");
    game.AddCoin(5);
    game.SaveCoin();
    EXPECT_TRUE(cloud->WaitForCloud("Coins", 30));
}

}  // namespace
}  // namespace zen::test
