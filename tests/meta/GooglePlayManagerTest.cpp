// The game services as the level scene uses them: the silent sign-in at start, the three controls,
// the sign-out dialog, and the unlocks and scores that reach the platform only while signed in.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>

#include "game_flow/GameManager.h"
#include "meta/GPGSIds.h"
#include "meta/GooglePlayManager.h"
#include "meta/NativeDialog.h"
#include "platform/engine/Prefs.h"
#include "platform/sdk/Device.h"
#include "platform/sdk/DeviceClock.h"
#include "platform/sdk/GameServices.h"
#include "platform/sdk/NativePopup.h"
#include "platform/ui/Button.h"
#include "tests/meta/SignedInRecord.h"
#include "tests/support/Harness.h"
#include "tests/support/TempFolder.h"

namespace zen::test {
namespace {

using engine::Prefs;
using Screen = sdk::GameServices::Screen;

// Builds a real-content harness for each test, then fixes the clock, the network and the dialog
// flags. The game is not started here: a test first changes what it needs, such as the network,
// and then calls Start, which makes the game come up under those conditions.
class GooglePlayManagerTest : public ::testing::Test {
protected:
    GooglePlayManagerTest() : harness(ContentSource::Real) {
        // The clock reads the same fixed moment for the whole test, so nothing that depends on the
        // date varies with the machine or the day of the run.
        sdk::DeviceClock::Set([] {
            using namespace std::chrono;
            return sdk::DeviceClock::Reading{sys_days{year{2026} / December / 25} + hours{16}, minutes{0}};
        });
        sdk::Device::SetNetworkReachable(true);
        // These flags are static and outlive a test, so one that ended with a dialog open would
        // otherwise hand its state to the next.
        NativeDialog::gamesFlag = false;
        NativeDialog::socialFlag = false;
    }
    // The clock and network overrides are process-wide and have to be undone for whatever test
    // runs next. This body runs before the harness member is destroyed.
    ~GooglePlayManagerTest() override {
        sdk::Device::UseMachineNetwork();
        sdk::DeviceClock::Set({});
    }

    /// A start of the game on a data folder holding `prefs` and, when given, the services' file.
    void Start(const std::string& prefs = "{}", const std::string& servicesFile = "") {
        // Both files have to be on disk before Restart, so that the restarted game finds them.
        WritePlain(harness.dataPath() / "prefs.json", prefs);
        // When no services' file is given, one already in the folder stays as it is. A second
        // Start within a test therefore keeps the sign-in state the first run left behind.
        if (!servicesFile.empty()) WritePlain(harness.dataPath() / "game_services.json", servicesFile);
        harness.Restart();
        harness.LoadScene("Game");
        // Half a second gives a silent sign-in time to be answered, so tests can check the outcome
        // right after Start.
        harness.RunSeconds(0.5);
    }
    [[nodiscard]] sdk::GameServices& services() { return harness.modules().gameServices(); }
    // Looked up on each call instead of being stored, because Start loads the scene again and an
    // earlier reference may no longer be the current manager. Call it only after Start.
    [[nodiscard]] GooglePlayManager& manager() { return *GooglePlayManager::Instance; }
    [[nodiscard]] GameManager& game() { return *GameManager::instance; }
    /// Long enough for two answers in a row (a sign-in, then what it sends).
    void Wait() { harness.RunSeconds(1.0); }
    // Needs a started, signed-out game with the pre-game panel on screen. The ASSERT lines require
    // a void return type, and a failing one leaves this helper only, not the test that called it.
    void SignInThroughTheLoginControl() {
        harness.Click("Canvas/PreGamePanel/Settings");
        harness.RunFrames(1);
        harness.Click("Canvas/SettingsPanel/GooglePlay");
        harness.RunFrames(1);
        ASSERT_EQ(services().screen(), Screen::Consent);
        services().AcceptConsent();
        Wait();
        ASSERT_TRUE(manager().IsSignedIn());
    }
    /// The identifiers unlocked in the services' file.
    [[nodiscard]] std::set<std::string> Unlocked() const {
        std::set<std::string> ids;
        // A missing file counts as no unlocks, which lets a test ask before anyone has signed in.
        if (!std::filesystem::exists(harness.dataPath() / "game_services.json")) return ids;
        for (const auto& [id, date] :
             sdk::GameServicesRecord::Decode(harness.ReadDataFile("game_services.json")).achievements)
            ids.insert(id);
        return ids;
    }
    [[nodiscard]] bool IconsInteractable() {
        bool all = true;
        // One disabled icon makes the result false, so a false answer means at least one is off,
        // not that all are. An empty list would give true.
        for (const auto& icon : game().UI.googlePlayServiceIcons) all &= icon->GetComponent<ui::Button>()->interactable;
        return all;
    }

    Harness harness;
};

TEST_F(GooglePlayManagerTest, AFreshInstallWithoutNetworkSignsNobodyInAndStoresNothing) {
    // This has to come before Start, since the constructor left the network reachable and the
    // silent sign-in is decided during the start.
    sdk::Device::SetNetworkReachable(false);
    Start("{}", kSignedInBefore);
    EXPECT_FALSE(manager().IsSignedIn());
    EXPECT_FALSE(Prefs::HasKey("GoogleLogin"));
    EXPECT_EQ(services().screen(), Screen::None);
    // The leaderboard identifier is filled in even though nobody signed in.
    EXPECT_EQ(manager().leaderboard, GPGSIds::Id("leaderboard_top_player"));
}

// One row of the silent sign-in table: the stored wish, the network and the account's past go in,
// and signedIn is the expected outcome. The name becomes the test's suffix, so it must be unique
// and made of letters, digits or underscores.
struct SilentCase {
    const char* name;
    const char* prefs;
    bool network;
    bool signedInBefore;
    bool signedIn;
};

class GooglePlayManagerSilentTest : public GooglePlayManagerTest, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(GooglePlayManagerSilentTest, TheSilentSignInAtStartNeedsTheWishANetworkAndAnAccountSignedInBefore) {
    sdk::Device::SetNetworkReachable(GetParam().network);
    Start(GetParam().prefs, GetParam().signedInBefore ? kSignedInBefore : "");
    EXPECT_EQ(manager().IsSignedIn(), GetParam().signedIn);
    EXPECT_EQ(services().screen(), Screen::None) << "a silent sign-in never asks";
}

// The first two rows hold every condition, with 7 showing that the wish need not be exactly 1.
// Each remaining row breaks a single condition, so a failure points at the check that went
// missing.
INSTANTIATE_TEST_SUITE_P(Cases, GooglePlayManagerSilentTest,
                         ::testing::Values(SilentCase{"AllHold", R"({"GoogleLogin": 1})", true, true, true},
                                           SilentCase{"AnyNonZeroWish", R"({"GoogleLogin": 7})", true, true, true},
                                           SilentCase{"NoWish", R"({"GoogleLogin": 0})", true, true, false},
                                           SilentCase{"NoNetwork", R"({"GoogleLogin": 1})", false, true, false},
                                           SilentCase{"NeverSignedIn", R"({"GoogleLogin": 1})", true, false, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(GooglePlayManagerTest, TheLoginControlSignsInThroughTheConsentCardAndACancelChangesNothing) {
    // A stored 0 prevents the silent sign-in but keeps the key present, so the cancel below has an
    // old value to preserve.
    Start(R"({"GoogleLogin": 0})");
    harness.Click("Canvas/PreGamePanel/Settings");
    harness.RunFrames(1);
    EXPECT_EQ(game().UI.googlePlayText->text, "Login");
    EXPECT_FALSE(IconsInteractable());

    harness.Click("Canvas/SettingsPanel/GooglePlay");
    harness.RunFrames(1);
    ASSERT_EQ(services().screen(), Screen::Consent);
    harness.Click("Canvas/GameServices/Consent/Card/Cancel");
    Wait();
    EXPECT_FALSE(manager().IsSignedIn());
    // The default of -1 tells a stored 0 from a key that was removed.
    EXPECT_EQ(Prefs::GetInt("GoogleLogin", -1), 0) << "a cancelled sign-in keeps the old value";
    EXPECT_EQ(game().UI.googlePlayText->text, "Login");

    // The settings panel is still open after the cancel, so the control can be pressed again
    // directly.
    harness.Click("Canvas/SettingsPanel/GooglePlay");
    harness.RunFrames(1);
    harness.Click("Canvas/GameServices/Consent/Card/Accept");
    Wait();
    EXPECT_TRUE(manager().IsSignedIn());
    EXPECT_EQ(Prefs::GetInt("GoogleLogin"), 1);
    EXPECT_EQ(game().UI.googlePlayText->text, "Logout");
    EXPECT_TRUE(IconsInteractable());
    // Signing in loads all achievements: the skin bought at the start counts.
    EXPECT_TRUE(Unlocked().contains(GPGSIds::Id("achievement_eagerbeaver")));
}

TEST_F(GooglePlayManagerTest, TheAchievementsAndLeaderboardControlsSignInFirstThenOpenTheirScreens) {
    Start();
    manager().LoadAchivementsButtonClicked();
    harness.RunFrames(1);
    ASSERT_EQ(services().screen(), Screen::Consent);
    services().AcceptConsent();
    Wait();
    EXPECT_EQ(services().screen(), Screen::Achievements);
    EXPECT_EQ(Prefs::GetInt("GoogleLogin"), 1);
    // Closing the achievements first means the next screen seen can only come from the leaderboard
    // control.
    services().Close();
    manager().LeaderBoardButtonClicked();
    harness.RunFrames(1);
    EXPECT_EQ(services().screen(), Screen::Leaderboard) << "signed in: the screen opens at once";
}

TEST_F(GooglePlayManagerTest, WithoutNetworkEachControlOnlyShowsTheNotice) {
    // Starting signed in leaves the lost network as the sole reason for the controls to refuse.
    Start(R"({"GoogleLogin": 1})", kSignedInBefore);
    ASSERT_TRUE(manager().IsSignedIn());
    sdk::Device::SetNetworkReachable(false);
    // The three handlers share one signature, so a member pointer runs the same checks on each.
    // For the login control, the clear gamesFlag also shows that no sign-out dialog was opened.
    for (void (GooglePlayManager::*control)() : {&GooglePlayManager::LoadAchivementsButtonClicked,
                                                 &GooglePlayManager::LeaderBoardButtonClicked,
                                                 &GooglePlayManager::GoogleLoginButtonClicked}) {
        (manager().*control)();
        harness.RunFrames(2);
        const auto notice = sdk::NativePopup::current();
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->title, "Network");
        EXPECT_EQ(notice->text, "No Internet Access");
        EXPECT_EQ(services().screen(), Screen::None);
        EXPECT_FALSE(NativeDialog::gamesFlag);
        // The notice is dismissed before the next round, otherwise that round could pass on this
        // one's popup.
        sdk::NativePopup::Press(0);
        harness.RunFrames(2);
    }
    EXPECT_TRUE(manager().IsSignedIn());
}

TEST_F(GooglePlayManagerTest, TheLoginControlWhileSignedInAsksBeforeSigningOut) {
    Start(R"({"GoogleLogin": 1})", kSignedInBefore);
    ASSERT_TRUE(manager().IsSignedIn());
    harness.Click("Canvas/PreGamePanel/Settings");
    harness.RunFrames(1);

    harness.Click("Canvas/SettingsPanel/GooglePlay");
    harness.RunFrames(2);
    auto dialog = sdk::NativePopup::current();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title, "Google Play Games");
    EXPECT_EQ(dialog->text, "Are you sure!..Want to logout from google play games");
    EXPECT_EQ(dialog->buttons, (std::vector<std::string>{"SignOut", "Cancel"}));
    EXPECT_TRUE(NativeDialog::gamesFlag);
    // Press takes an index into the buttons checked above: 0 is SignOut and 1 is Cancel.
    sdk::NativePopup::Press(1);
    harness.RunFrames(2);
    EXPECT_TRUE(manager().IsSignedIn()) << "Cancel keeps the player signed in";
    EXPECT_FALSE(NativeDialog::gamesFlag);

    harness.Click("Canvas/SettingsPanel/GooglePlay");
    harness.RunFrames(2);
    sdk::NativePopup::Press(0);
    harness.RunFrames(2);
    EXPECT_FALSE(manager().IsSignedIn());
    EXPECT_FALSE(NativeDialog::gamesFlag);
    EXPECT_EQ(Prefs::GetInt("GoogleLogin", -1), 0);
    EXPECT_EQ(game().UI.googlePlayText->text, "LogIn");
    EXPECT_FALSE(IconsInteractable());

    // The wish is written back as 1 and the network is up, but the services' file from the
    // sign-out is kept, so the account's state alone stops the silent sign-in.
    Start(R"({"GoogleLogin": 1})");
    EXPECT_FALSE(manager().IsSignedIn()) << "after a sign-out the next start does not sign in silently";
}

TEST_F(GooglePlayManagerTest, UnlocksReachThePlatformOnlyWhileSignedInAndOnlyForTableIndices) {
    Start();
    manager().UnlockAchievement(14);
    Wait();
    EXPECT_TRUE(Unlocked().empty()) << "signed out: dropped";

    SignInThroughTheLoginControl();
    // Signing in unlocks achievements by itself, so the later checks compare with this snapshot
    // and not with an empty set.
    const std::set<std::string> before = Unlocked();
    // These are the nearest indices outside the table, which runs from 0 to 14.
    manager().UnlockAchievement(-1);
    manager().UnlockAchievement(15);
    Wait();
    EXPECT_EQ(Unlocked(), before);
    // Both ends of the table are accepted. Index 14 was dropped earlier while signed out, and it
    // goes through now.
    manager().UnlockAchievement(0);
    manager().UnlockAchievement(14);
    Wait();
    std::set<std::string> expected = before;
    expected.insert({GPGSIds::Achievement(0), GPGSIds::Id("achievement_finish_line")});
    EXPECT_EQ(Unlocked(), expected);
}

TEST_F(GooglePlayManagerTest, AScoreSaysWhetherItReachedTheLeaderboard) {
    Start();
    // Clears what the start wrote, so the log checks below concern the score alone.
    harness.log().Clear();
    game().score = 120;
    game().SaveScore();
    Wait();
    EXPECT_FALSE(harness.log().Contains("HighScore")) << "signed out: dropped without a word";
    EXPECT_FALSE(harness.log().Contains("Leaderboard failed to send"));

    SignInThroughTheLoginControl();
    game().score = 135;
    game().SaveScore();
    Wait();
    EXPECT_TRUE(harness.log().Contains("HighScore135"));
    const auto file = sdk::GameServicesRecord::Decode(harness.ReadDataFile("game_services.json"));
    // A single entry of 135 also proves that the earlier 120 was dropped for good and not held
    // back until the sign-in.
    ASSERT_EQ(file.leaderboards.at(manager().leaderboard).size(), 1u);
    EXPECT_EQ(file.leaderboards.at(manager().leaderboard)[0].score, 135);

    // Signed out before the platform answered: the report fails.
    manager().SubmitHighScore(140);
    // No frame runs between the submit and this sign-out, so the report is still waiting for its
    // answer when the account goes away.
    services().SignOut();
    Wait();
    EXPECT_EQ(harness.log().Count("Leaderboard failed to send"), 1);
    EXPECT_FALSE(harness.log().Contains("HighScore140"));
}

TEST_F(GooglePlayManagerTest, LoginLogsItsResult) {
    Start();
    manager().Login();
    harness.RunFrames(1);
    // Closing the consent screen without accepting counts as a failed login.
    services().Close();
    Wait();
    EXPECT_TRUE(harness.log().Contains("Login failed for some reason"));
    // Start wrote empty preferences, so the key could exist only if Login had stored it.
    EXPECT_FALSE(Prefs::HasKey("GoogleLogin"));
    manager().Login();
    harness.RunFrames(1);
    services().AcceptConsent();
    Wait();
    EXPECT_TRUE(harness.log().Contains("You've successfully logged in"));
    EXPECT_FALSE(Prefs::HasKey("GoogleLogin")) << "Login only logs";
}

}  // namespace
}  // namespace zen::test
