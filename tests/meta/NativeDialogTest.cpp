// The confirmation dialog's answers in the level scene: a game-services sign-out and a social
// logout each happen on yes only, and each dialog's flags are spent by its answer.
#include <gtest/gtest.h>

#include "game_flow/Configure.h"
#include "game_flow/GameManager.h"
#include "meta/GooglePlayManager.h"
#include "meta/NativeDialog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"
#include "platform/sdk/GameServices.h"
#include "platform/sdk/NativePopup.h"
#include "platform/ui/Text.h"
#include "tests/support/Harness.h"

namespace zen::test {
namespace {

using engine::Prefs;
using sdk::NativePopup;

constexpr int kYes = 0;
constexpr int kNo = 1;

class NativeDialogTest : public ::testing::Test {
protected:
    NativeDialogTest() : harness(ContentSource::Real) {
        Prefs::SetInt("LastLevel", 7);
        Prefs::SetInt("Skin", 2);
        Prefs::SetInt("OnfirstLogin", 1);
        harness.LoadScene("Game");
        harness.RunFrames(2);
        game().AddCoin(40);
        coins = Configure::instance->playerDat.coins;
    }
    ~NativeDialogTest() override {
        NativeDialog::gamesFlag = false;
        NativeDialog::socialFlag = false;
    }

    static GameManager& game() { return *GameManager::instance; }
    static GooglePlayManager& services() { return *GooglePlayManager::Instance; }
    std::string Text(const std::string& path) { return harness.Object(path).GetComponent<ui::Text>()->text; }
    /// The level scene's game-services login control, with the player accepting the consent card.
    void SignIn() {
        game().GoogleLogin();
        ASSERT_TRUE(harness.RunUntil([] { return sdk::GameServices::current()->screen() != sdk::GameServices::Screen::None; }, 2.0));
        sdk::GameServices::current()->AcceptConsent();
        ASSERT_TRUE(harness.RunUntil([] { return services().IsSignedIn(); }, 2.0));
        harness.RunFrames(1);
    }
    /// The login control again, now signed in: it asks whether to sign out.
    static void AskToSignOut() {
        game().GoogleLogin();
        ASSERT_TRUE(NativePopup::current());
        ASSERT_EQ(NativePopup::current()->title, "Google Play Games");
    }
    /// What the social login's control asks of a logged-in player, with the game clock stopped.
    static void AskToLogOutOfSocial() {
        engine::Time::SetTimeScale(0.0f);
        NativeDialog::socialFlag = true;
        NativeDialog("Facebook Logout", "You will lose your progress \nNote: Login back to get your progress").init();
    }
    void Answer(int button) {
        NativePopup::Press(button);
        harness.RunFrames(2);
        EXPECT_FALSE(engine::GameObject::Find("AndroidDialogPopup"));
        EXPECT_FALSE(NativeDialog::gamesFlag);
        EXPECT_FALSE(NativeDialog::socialFlag);
    }
    [[nodiscard]] bool ProgressKept() const {
        return Configure::instance->playerDat.coins == coins && Prefs::GetInt("LastLevel", 0) == 7 &&
               Prefs::GetInt("Skin", 0) == 2 && Prefs::GetInt("OnfirstLogin", 0) == 1;
    }

    Harness harness;
    std::int32_t coins = 0;  // with the 40 just gained
};

TEST_F(NativeDialogTest, SigningOutOfTheGameServicesHappensOnYesOnly) {
    SignIn();
    ASSERT_EQ(Prefs::GetInt("GoogleLogin", 0), 1);
    AskToSignOut();
    EXPECT_TRUE(NativeDialog::gamesFlag);
    Answer(kNo);
    EXPECT_TRUE(services().IsSignedIn());
    EXPECT_EQ(Prefs::GetInt("GoogleLogin", 0), 1);
    EXPECT_EQ(Text("Canvas/SettingsPanel/GooglePlay/Caption"), "Logout");

    AskToSignOut();
    Answer(kYes);
    EXPECT_FALSE(services().IsSignedIn());
    EXPECT_EQ(Prefs::GetInt("GoogleLogin", 1), 0);
    EXPECT_EQ(Text("Canvas/SettingsPanel/GooglePlay/Caption"), "LogIn");
    EXPECT_TRUE(ProgressKept()) << "a game-services sign-out leaves the progress alone";
}

TEST_F(NativeDialogTest, NoToTheSocialLogoutOnlyStartsTheClockAgain) {
    const int loads = harness.engine().sceneLoadCount();
    AskToLogOutOfSocial();
    Answer(kNo);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    harness.RunSeconds(1.0);
    EXPECT_EQ(harness.engine().sceneLoadCount(), loads);
    EXPECT_TRUE(ProgressKept());
}

// Cancelling a game-services sign-out leaves no flag behind, so a later social logout answered
// with yes logs out of the social login and nothing else.
TEST_F(NativeDialogTest, AfterACancelledSignOutYesToTheSocialLogoutWipesTheProgressAndKeepsTheSignIn) {
    SignIn();
    AskToSignOut();
    Answer(kNo);

    const int loads = harness.engine().sceneLoadCount();
    AskToLogOutOfSocial();
    Answer(kYes);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(Configure::instance->playerDat.coins, 0);
    EXPECT_EQ(Prefs::GetInt("LastLevel", 0), 1);
    EXPECT_EQ(Prefs::GetInt("Skin", -1), 0);
    EXPECT_EQ(Prefs::GetInt("OnfirstLogin", -1), 0);
    EXPECT_EQ(Text("Canvas/SettingsPanel/Facebook/Caption"), "LogIn");
    EXPECT_TRUE(harness.Object("Canvas/BlackPanel").activeInHierarchy());
    EXPECT_TRUE(services().IsSignedIn());
    EXPECT_EQ(Prefs::GetInt("GoogleLogin", 0), 1);

    ASSERT_TRUE(harness.RunUntil([&] { return harness.engine().sceneLoadCount() > loads; }, 1.0));
    EXPECT_EQ(game().levelID, 1);
    EXPECT_TRUE(services().IsSignedIn());
}

}  // namespace
}  // namespace zen::test
