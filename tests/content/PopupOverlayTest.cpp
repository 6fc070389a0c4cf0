// The level scene draws the native popups as modal cards. The notice's "Ok" brings game time back,
// so a video continue asked for without network never leaves the player on a frozen screen; the
// confirmation dialog keeps the controls beneath from the player until it is answered.
#include <gtest/gtest.h>

#include "game_flow/GameManager.h"
#include "meta/NativeDialog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/sdk/Device.h"
#include "platform/sdk/NativePopup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/Harness.h"

namespace zen::test {
namespace {

using engine::GameObject;

// Fixture with one harness per test, running on the real game content. The harness is a member, so
// it is still alive while the destructor's body runs and goes away only after it.
class PopupOverlayTest : public ::testing::Test {
protected:
    PopupOverlayTest() : harness(ContentSource::Real) {}
    // The network state and gamesFlag are static, so they outlive the harness and would leak into
    // the next test. Resetting them here rather than at the end of a test also covers a test that
    // a failed ASSERT ends early.
    ~PopupOverlayTest() override {
        sdk::Device::SetNetworkReachable(true);
        NativeDialog::gamesFlag = false;
    }

    // A missing object counts as not shown, just like an inactive one, so a false result alone
    // doesn't tell whether the object exists.
    static bool Shown(const std::string& path) {
        const GameObject* object = GameObject::Find(path);
        return object && object->activeInHierarchy();
    }
    static bool CardShown() { return Shown("Canvas/Popup/Card"); }
    /// A finger's tap at the middle of a control, wherever it is laid out.
    void Tap(const std::string& path) {
        // The tap aims at a screen position, not at the object itself, so a card lying over the
        // control can take it. With x = 100 and width = 40 the finger lands at 120.
        const render::ScreenRect r = harness.Object(path).GetComponent<ui::RectTransform>()->screenRect();
        const engine::Vector2 middle{r.x + r.width / 2, r.y + r.height / 2};
        // Press and release are separated by a frame, so the interface sees the finger down before
        // it sees it lifted; the two frames after the release let the result settle before the
        // test looks.
        harness.PointerDown(middle);
        harness.RunFrames(1);
        harness.PointerUp(middle);
        harness.RunFrames(2);
    }
    // The path must name an existing object with a Text component, because neither lookup is
    // checked for null.
    static std::string Text(const std::string& path) { return GameObject::Find(path)->GetComponent<ui::Text>()->text; }

    Harness harness;
};

TEST_F(PopupOverlayTest, AVideoContinueWithoutNetworkShowsTheNoticeUntilOkIsPressed) {
    harness.LoadScene("Game");
    harness.RunFrames(2);
    EXPECT_FALSE(CardShown());
    harness.Click("Canvas/PreGamePanel/Play");
    harness.RunFrames(2);
    GameManager& game = *GameManager::instance;
    game.PlayerTryToLose();
    game.gameIsRunning = false;
    harness.RunSeconds(2.0);
    // Copied as a string before the notice appears, so the digits can be compared while it is open
    // and again after Ok.
    const std::string countdown = Text("Canvas/TryToLosePanel/Countdown/Digits");

    // The network has to go before the click, since the notice is the answer to a continue asked
    // for offline.
    sdk::Device::SetNetworkReachable(false);
    harness.Click("Canvas/TryToLosePanel/ContinueVideo");
    // Three seconds is well over the 1.1 seconds that change the digits at the end of the test, so
    // unchanged digits mean a stopped countdown and not too short a wait.
    harness.RunSeconds(3.0);
    ASSERT_TRUE(CardShown());
    EXPECT_TRUE(GameObject::Find("AndroidMessagePopup"));
    EXPECT_TRUE(Shown("Canvas/Popup/Card/Box/Ok"));
    EXPECT_FALSE(Shown("Canvas/Popup/Card/Box/Yes"));
    EXPECT_EQ(Text("Canvas/Popup/Card/Box/Title"), "Network");
    EXPECT_EQ(Text("Canvas/Popup/Card/Box/Text"), "No Internet Access");
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(Text("Canvas/TryToLosePanel/Countdown/Digits"), countdown) << "the countdown stands while the notice is open";

    // Ok has to undo everything the notice did: the card goes, its native object goes, and the
    // time scale returns from 0 to 1.
    Tap("Canvas/Popup/Card/Box/Ok");
    EXPECT_FALSE(CardShown());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(GameObject::Find("AndroidMessagePopup"));
    harness.RunSeconds(1.1);
    EXPECT_NE(Text("Canvas/TryToLosePanel/Countdown/Digits"), countdown) << "the countdown goes on after Ok";
}

TEST_F(PopupOverlayTest, TheDialogKeepsTheStartScreenFromThePlayerAndEscapeAnswersItsNo) {
    harness.LoadScene("Game");
    harness.RunFrames(2);
    GameManager& game = *GameManager::instance;
    ASSERT_TRUE(game.canQuit);
    NativeDialog::gamesFlag = true;
    NativeDialog("Google Play Games", "Are you sure!..Want to logout from google play games").init();
    harness.RunFrames(1);
    ASSERT_TRUE(CardShown());
    EXPECT_TRUE(GameObject::Find("AndroidDialogPopup"));
    EXPECT_EQ(Text("Canvas/Popup/Card/Box/Title"), "Google Play Games");
    EXPECT_EQ(Text("Canvas/Popup/Card/Box/Yes/Label"), "SignOut");
    EXPECT_EQ(Text("Canvas/Popup/Card/Box/No/Label"), "Cancel");
    EXPECT_FALSE(Shown("Canvas/Popup/Card/Box/Ok"));

    // The same tap starts the game at the end of this test, once nothing covers the control, so a
    // game that stays stopped here shows the card at work.
    Tap("Canvas/PreGamePanel/Play");
    EXPECT_FALSE(game.gameIsRunning) << "the card takes the tap";
    EXPECT_TRUE(CardShown());

    // The key answers No: the card and its native object go and gamesFlag is cleared. The quit
    // panel must stay closed, although this same key opens it a few lines further down.
    harness.PressKey(engine::KeyCode::Escape);
    harness.RunFrames(2);
    EXPECT_FALSE(CardShown());
    EXPECT_FALSE(NativeDialog::gamesFlag);
    EXPECT_FALSE(GameObject::Find("AndroidDialogPopup"));
    EXPECT_FALSE(Shown("Canvas/QuitPanel")) << "the back key went to the dialog only";

    harness.PressKey(engine::KeyCode::Escape);
    harness.RunFrames(1);
    EXPECT_TRUE(Shown("Canvas/QuitPanel"));
    // The panel opened by the second Escape is closed first, so the last tap meets the uncovered
    // start screen again.
    game.CloseQuitPanel();
    Tap("Canvas/PreGamePanel/Play");
    EXPECT_TRUE(game.gameIsRunning);
}

}  // namespace
}  // namespace zen::test
