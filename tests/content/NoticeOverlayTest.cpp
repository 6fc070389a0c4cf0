// The level scene shows the one-button notice on screen and its "Ok" brings game time back, so a
// video continue asked for without network never leaves the player on a frozen screen.
#include <gtest/gtest.h>

#include "game_flow/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/sdk/Device.h"
#include "platform/sdk/NativePopup.h"
#include "platform/ui/Text.h"
#include "tests/support/Harness.h"

namespace zen::test {
namespace {

using engine::GameObject;

class NoticeOverlayTest : public ::testing::Test {
protected:
    NoticeOverlayTest() : harness(ContentSource::Real) {}
    // Runs after a failed assertion too. The network switch and the popup are static state that
    // outlives the fixture, so without this reset a later test in the process could start offline
    // or with the notice still open.
    ~NoticeOverlayTest() override {
        sdk::Device::SetNetworkReachable(true);
        sdk::NativePopup::Dismiss();
    }

    // A card that does not exist counts as not shown, and so does one whose parent is inactive.
    static bool CardShown() {
        const GameObject* card = GameObject::Find("Canvas/Notice/Card");
        return card && card->activeInHierarchy();
    }
    // Has no null check: the path must name an existing object that carries a Text.
    static std::string Text(const std::string& path) { return GameObject::Find(path)->GetComponent<ui::Text>()->text; }

    Harness harness;
};

TEST_F(NoticeOverlayTest, AVideoContinueWithoutNetworkShowsTheNoticeUntilOkIsPressed) {
    harness.LoadScene("Game");
    harness.RunFrames(2);
    EXPECT_FALSE(CardShown());
    harness.Click("Canvas/PreGamePanel/Play");
    harness.RunFrames(2);
    GameManager& game = *GameManager::instance;
    game.PlayerTryToLose();
    game.gameIsRunning = false;
    harness.RunSeconds(2.0);
    // Taken before the tap as the reference for both later comparisons: equal while the notice is
    // open, different after Ok.
    const std::string countdown = Text("Canvas/TryToLosePanel/Countdown/Digits");

    sdk::Device::SetNetworkReachable(false);
    harness.Click("Canvas/TryToLosePanel/ContinueVideo");
    harness.RunSeconds(3.0);
    // Stops the test here if the card is missing, before the lines below read its texts and click
    // its button.
    ASSERT_TRUE(CardShown());
    EXPECT_EQ(Text("Canvas/Notice/Card/Box/Title"), "Network");
    EXPECT_EQ(Text("Canvas/Notice/Card/Box/Text"), "No Internet Access");
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(Text("Canvas/TryToLosePanel/Countdown/Digits"), countdown) << "the countdown stands while the notice is open";

    harness.Click("Canvas/Notice/Card/Box/Ok");
    harness.RunFrames(2);
    EXPECT_FALSE(CardShown());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // Slightly over one second, so digits that count whole seconds must change at least once.
    harness.RunSeconds(1.1);
    EXPECT_NE(Text("Canvas/TryToLosePanel/Countdown/Digits"), countdown) << "the countdown goes on after Ok";
}

}  // namespace
}  // namespace zen::test
