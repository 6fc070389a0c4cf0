// The popup plugin's stand-in answers like the plugin: later, on the main loop, with the pressed
// button's index; popups stack, and the back key answers the one on top instead of the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/sdk/NativePopup.h"
#include "tests/support/BackKeyReader.h"
#include "tests/support/Harness.h"

namespace zen::test {
namespace {

using sdk::NativePopup;

class NativePopupTest : public ::testing::Test {
protected:
    /// Records each answer as "<name>:<button>".
    NativePopup::Answer To(std::string name) {
        return [this, name = std::move(name)](const std::string& button) { answers.push_back(name + ":" + button); };
    }
    // Gives an empty text when no popup is open, so the tests use popups that have a title.
    [[nodiscard]] static std::string Top() {
        const auto popup = NativePopup::current();
        return popup ? popup->title : "";
    }

    Harness harness;
    std::vector<std::string> answers;
};

// A press works in two steps: the popup leaves the stack at once, so the one beneath is current
// straight away, and the answer is delivered on the next frame. A press on a button that does not
// exist leaves the popup open and answers nothing.
TEST_F(NativePopupTest, EachPopupIsAnsweredOnceOnTheNextFrameAndTheOneBeneathShowsAgain) {
    NativePopup::ShowMessage("Network", "No Internet Access", To("notice"));
    NativePopup::ShowDialog("Google Play Games", "Sign out?", "SignOut", "Cancel", To("dialog"));
    ASSERT_EQ(Top(), "Google Play Games");
    EXPECT_EQ(NativePopup::current()->buttons, (std::vector<std::string>{"SignOut", "Cancel"}));

    NativePopup::Press(2);  // a dialog has no third button
    harness.RunFrames(1);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(Top(), "Google Play Games");

    NativePopup::Press(1);
    EXPECT_TRUE(answers.empty()) << "the answer comes on the main loop, not inside the press";
    EXPECT_EQ(Top(), "Network");
    // A message gets a single Ok button without asking for it, so its only valid index is 0.
    EXPECT_EQ(NativePopup::current()->buttons, std::vector<std::string>{"Ok"});
    harness.RunFrames(1);
    EXPECT_EQ(answers, std::vector<std::string>{"dialog:1"});

    NativePopup::Press(0);
    harness.RunFrames(1);
    EXPECT_EQ(answers, (std::vector<std::string>{"dialog:1", "notice:0"}));
    EXPECT_FALSE(NativePopup::current());
    NativePopup::Press(0);
    harness.RunFrames(2);
    EXPECT_EQ(answers.size(), 2u) << "nothing is open, so nothing is answered";
}

TEST_F(NativePopupTest, TheBackKeyAnswersThePopupOnTopAndNeverReachesTheGame) {
    // The reader stands for the game. It gets one frame before the first popup, so it is already
    // running when the keys are pressed.
    auto& reader = engine::GameObject::Create("Reader").AddComponent<BackKeyReader>();
    harness.RunFrames(1);
    NativePopup::ShowMessage("Video AD", "No Video Ad Available", To("notice"));
    NativePopup::ShowDialog("Facebook Logout", "You will lose your progress", "SignOut", "Cancel", To("dialog"));

    // The back key chooses the button that refuses or dismisses: index 1 of the dialog, which is
    // Cancel, and index 0 of the notice, its only one. One press answers one popup, so the notice
    // is still open afterwards.
    harness.PressKey(engine::KeyCode::Escape);
    harness.RunFrames(1);
    EXPECT_EQ(Top(), "Video AD");
    harness.PressKey(engine::KeyCode::Escape);
    harness.RunFrames(2);
    EXPECT_EQ(answers, (std::vector<std::string>{"dialog:1", "notice:0"})) << "a dialog's no, a notice's Ok";
    EXPECT_EQ(reader.backs, 0);

    // The same key press as before, now with the stack empty. It proves that the reader does work,
    // and so that its count of zero above meant something.
    harness.PressKey(engine::KeyCode::Escape);
    harness.RunFrames(1);
    EXPECT_EQ(reader.backs, 1) << "with no popup open the game has its back key";
}

}  // namespace
}  // namespace zen::test
