// The social-login stand-in: its consent card with Continue, Cancel and the refusals, the account
// kept in the data folder, the graph's answers (profile, picture, knobs, errors) and the share card.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/SocialAccount.h"
#include "platform/sdk/SocialLogin.h"
#include "tests/support/Harness.h"

namespace zen::test {
namespace {

namespace fs = std::filesystem;
using sdk::SocialAccount;
using sdk::SocialLogin;

class SocialLoginTest : public ::testing::Test {
protected:
    [[nodiscard]] SocialLogin& social() { return harness.modules().socialLogin(); }
    [[nodiscard]] fs::path AccountFile() const { return SocialAccount::FilePath(harness.dataPath()); }
    void WriteAccount(const std::string& text) {
        fs::create_directories(AccountFile().parent_path());
        std::ofstream(AccountFile()) << text;
    }
    /// Initialises the stand-in and waits for its answer.
    void Init() {
        bool ready = false;
        social().Init([&] { ready = true; }, [this](bool shown) { shownCalls.push_back(shown); });
        ASSERT_TRUE(harness.RunUntil([&] { return ready; }, 1.0));
    }
    SocialLogin::Callback Record() {
        answer.reset();
        return [this](const SocialLogin::Result& result) { answer = result; };
    }
    /// Waits for the answer of the last call.
    const SocialLogin::Result& Answer() {
        EXPECT_TRUE(harness.RunUntil([&] { return answer.has_value(); }, 1.0));
        if (!answer) answer = SocialLogin::Result{"no answer", false, "", nullptr};
        return *answer;
    }
    void LogIn() {
        social().LogInWithReadPermissions({"public_profile", "email"}, Record());
        ASSERT_EQ(social().screen(), SocialLogin::Screen::Consent);
        social().Accept();
        ASSERT_TRUE(Answer().error.empty()) << answer->error;
    }

    Harness harness{ContentSource::Real};
    std::optional<SocialLogin::Result> answer;
    std::vector<bool> shownCalls;
};

TEST_F(SocialLoginTest, ContinueOnAFreshDeviceMakesAnAccountThatStaysLoggedInAcrossRestarts) {
    Init();
    social().LogInWithReadPermissions({"public_profile", "email"}, Record());
    EXPECT_EQ(social().screen(), SocialLogin::Screen::Consent);
    EXPECT_NE(social().ScreenText().find("public profile and email"), std::string::npos) << social().ScreenText();
    EXPECT_NE(social().ScreenText().find("Continue as Player?"), std::string::npos) << social().ScreenText();
    EXPECT_EQ(shownCalls, std::vector<bool>{false});
    harness.RunSeconds(1.0);
    EXPECT_FALSE(answer) << "no answer before the player's";

    social().Accept();
    EXPECT_EQ(shownCalls, (std::vector<bool>{false, true}));
    harness.RunFrames(2);
    EXPECT_FALSE(answer) << "the answer keeps the provider's delay";
    const SocialLogin::Result& result = Answer();
    ASSERT_TRUE(result.error.empty()) << result.error;
    EXPECT_FALSE(result.cancelled);
    ASSERT_TRUE(social().IsLoggedIn());
    const SocialLogin::AccessToken token = *social().CurrentAccessToken();
    EXPECT_EQ(nlohmann::json::parse(result.rawResult).at("user_id"), token.userId);
    EXPECT_EQ(result.rawResult.find(token.tokenString), std::string::npos);
    EXPECT_TRUE(token.userId.starts_with("local-"));
    EXPECT_GE(token.tokenString.size(), 32u);
    EXPECT_EQ(fs::status(AccountFile().parent_path()).permissions(), fs::perms::owner_all);

    harness.Restart();
    Init();
    ASSERT_TRUE(social().IsLoggedIn());
    EXPECT_EQ(social().CurrentAccessToken()->userId, token.userId);
    EXPECT_EQ(social().CurrentAccessToken()->tokenString, token.tokenString);
    social().LogOut();
    harness.Restart();
    Init();
    EXPECT_FALSE(social().IsLoggedIn());
    // A later login is the same account again, not a new one.
    LogIn();
    EXPECT_EQ(social().CurrentAccessToken()->userId, token.userId);
}

TEST_F(SocialLoginTest, AConfiguredAccountIsTheOneThatLogsIn) {
    WriteAccount(R"({"id": "test-player-1", "firstName": "Robin", "token": "abc123def456", "loggedIn": false})");
    Init();
    social().LogInWithReadPermissions({"public_profile"}, Record());
    EXPECT_NE(social().ScreenText().find("public profile.\nContinue as Robin?"), std::string::npos)
        << social().ScreenText();
    social().Accept();
    ASSERT_TRUE(Answer().error.empty());
    EXPECT_EQ(social().CurrentAccessToken()->userId, "test-player-1");
    EXPECT_EQ(social().CurrentAccessToken()->tokenString, "abc123def456");
}

struct RefusedLogin {
    const char* name;
    const char* accountFile;  ///< nullptr: none
    std::vector<std::string> permissions;
    const char* error;
};

class RefusedLoginTest : public SocialLoginTest, public ::testing::WithParamInterface<RefusedLogin> {};

TEST_P(RefusedLoginTest, FailsWithItsReasonLoggedAndLeavesTheAccountFileAsItWas) {
    const RefusedLogin& c = GetParam();
    if (c.accountFile) WriteAccount(c.accountFile);
    Init();
    social().LogInWithReadPermissions(c.permissions, Record());
    EXPECT_EQ(social().screen(), SocialLogin::Screen::None);
    const SocialLogin::Result& result = Answer();
    EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
    EXPECT_FALSE(social().IsLoggedIn());
    EXPECT_TRUE(harness.log().Contains(c.error));
    if (c.accountFile) {
        std::ifstream in(AccountFile());
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.accountFile);
    } else {
        EXPECT_FALSE(fs::exists(AccountFile()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedLoginTest,
    ::testing::Values(
        RefusedLogin{"UnknownPermission", nullptr, {"public_profile", "user_friends"},
                     "unknown read permission 'user_friends'"},
        RefusedLogin{"DamagedAccountFile", "{\"id\": \"x\"", {"public_profile"}, "is damaged (not a JSON object)"},
        RefusedLogin{"AccountWithoutToken", R"({"id": "x", "firstName": "Robin"})", {"public_profile"},
                     "token: missing or not a text"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(SocialLoginTest, CancelAndASecondLoginWhileTheCardWaitsChangeNothing) {
    Init();
    social().LogInWithReadPermissions({"public_profile"}, Record());
    std::optional<SocialLogin::Result> second;
    social().LogInWithReadPermissions({"public_profile"}, [&](const SocialLogin::Result& r) { second = r; });
    ASSERT_TRUE(harness.RunUntil([&] { return second.has_value(); }, 1.0));
    EXPECT_NE(second->error.find("already waiting"), std::string::npos);
    EXPECT_EQ(social().screen(), SocialLogin::Screen::Consent);

    social().Close();
    const SocialLogin::Result& result = Answer();
    EXPECT_TRUE(result.cancelled);
    EXPECT_TRUE(result.error.empty());
    EXPECT_FALSE(social().IsLoggedIn());
    EXPECT_FALSE(fs::exists(AccountFile()));
}

TEST_F(SocialLoginTest, EveryCallBeforeInitFails) {
    social().LogInWithReadPermissions({"public_profile"}, Record());
    EXPECT_NE(Answer().error.find("not initialised"), std::string::npos);
    social().API("/me?fields=first_name,id", Record());
    EXPECT_NE(Answer().error.find("not initialised"), std::string::npos);
    EXPECT_EQ(social().screen(), SocialLogin::Screen::None);
}

TEST_F(SocialLoginTest, TheGraphAnswersTheProfileAndAPictureOfThePlayer) {
    WriteAccount(R"({"id": "test-player-2", "firstName": "Robin", "token": "abc123def456", "loggedIn": true})");
    Init();
    social().API("/me?fields=first_name,id", Record());
    EXPECT_EQ(nlohmann::json::parse(Answer().rawResult),
              (nlohmann::json{{"first_name", "Robin"}, {"id", "test-player-2"}}));

    social().API("/test-player-2/picture", Record());
    const SocialLogin::Result& picture = Answer();
    ASSERT_TRUE(picture.error.empty()) << picture.error;
    ASSERT_TRUE(picture.texture);
    const render::Bitmap& pixels = picture.texture->pixels();
    ASSERT_EQ(pixels.width, 50);
    ASSERT_EQ(pixels.height, 50);
    EXPECT_EQ(pixels.At(0, 0)[3], 0) << "outside the disc";
    EXPECT_EQ(pixels.At(25, 3)[3], 255) << "on the disc";
    EXPECT_LT(pixels.At(25, 3)[0], 250) << "the disc is coloured";
    int white = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x)
            white += pixels.At(x, y) == std::array<std::uint8_t, 4>{255, 255, 255, 255};
    EXPECT_GT(white, 40) << "the initial";
    EXPECT_LT(white, 800);
}

TEST_F(SocialLoginTest, TheGraphRefusesOtherPathsOtherPlayersAndALoggedOutPlayer) {
    WriteAccount(R"({"id": "p1", "firstName": "Robin", "token": "abc123def456", "loggedIn": true,
                     "graphAnswers": {"/me?fields=first_name,id": "<html>busy</html>"}})");
    Init();
    social().API("/me?fields=first_name,id", Record());
    EXPECT_EQ(Answer().rawResult, "<html>busy</html>") << "the knob's answer, as it is";
    social().API("/someone-else/picture", Record());
    EXPECT_NE(Answer().error.find("no path /someone-else/picture"), std::string::npos);
    social().API("/me/friends", Record());
    EXPECT_NE(Answer().error.find("no path"), std::string::npos);
    social().LogOut();
    social().API("/p1/picture", Record());
    EXPECT_NE(Answer().error.find("nobody is logged in"), std::string::npos);
}

TEST_F(SocialLoginTest, TheShareCardPostsOnShareAndCancelsOnCancel) {
    Init();
    social().ShareLink("https://a.invalid/share.php", "Level Completed", "Completed Level 3 with score of 40!",
                       "https://a.invalid/share.png", Record());
    EXPECT_NE(Answer().error.find("nobody is logged in"), std::string::npos);
    LogIn();

    social().ShareLink("https://a.invalid/share.php", "Level Completed", "Completed Level 3 with score of 40!",
                       "https://a.invalid/share.png", Record());
    ASSERT_EQ(social().screen(), SocialLogin::Screen::Share);
    EXPECT_EQ(social().ScreenText(), "Level Completed\nCompleted Level 3 with score of 40!\nhttps://a.invalid/share.php");
    social().Accept();
    const SocialLogin::Result& shared = Answer();
    EXPECT_TRUE(shared.error.empty());
    EXPECT_TRUE(nlohmann::json::parse(shared.rawResult).at("postId").get<std::string>().starts_with(
        social().CurrentAccessToken()->userId + "_"));

    social().ShareLink("https://a.invalid/share.php", "t", "d", "https://a.invalid/share.png", Record());
    social().Close();
    EXPECT_TRUE(Answer().cancelled);
    EXPECT_EQ(social().screen(), SocialLogin::Screen::None);
}

}  // namespace
}  // namespace zen::test
