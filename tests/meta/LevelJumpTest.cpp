/*
 * Drives the level jump, which turns typed text into the stored "LastLevel" and reloads the level
 * scene, by three routes: a script built by hand inside the loaded level scene, the settings
 * panel's own field and controls, and a bare scene that has no level scene controller. The outcome
 * is read from the stored preference, the engine's count of scene loads and, in the real scene,
 * the number shown after the reload.
 */
#include <gtest/gtest.h>

#include <string>

#include "meta/TestingScript.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/ui/Text.h"
#include "tests/support/Harness.h"

namespace zen::test {
namespace {

using engine::Prefs;

// The level scene of the game, with a level jump added: its text and its control.
class LevelJumpTest : public ::testing::Test {
protected:
    Harness harness{ContentSource::Real};

    void SetUp() override {
        // Stored before the scene loads, so the scene starts from a known level. No test jumps to
        // 4, so reading 4 back means that nothing was stored.
        Prefs::SetInt("LastLevel", 4);
        harness.LoadScene("Game");
        harness.RunFrames(2);
    }
    /// Types `text` into the jump and presses its control; true when the level scene reloaded.
    bool Jump(const std::string& text) {
        engine::GameObject& jump = engine::GameObject::Create("LevelJump");
        auto& typed = jump.AddComponent<ui::Text>();
        typed.text = text;
        auto& script = jump.AddComponent<TestingScript>();
        script.levelText = &typed;
        // Taken before the click, so a reload counts whether it comes during the click or within
        // the second that follows.
        const int loads = harness.engine().sceneLoadCount();
        script.LevelClick();
        harness.RunSeconds(1.0);
        return harness.engine().sceneLoadCount() > loads;
    }
};

TEST_F(LevelJumpTest, ALevelFromOneToAHundredIsStoredAndTheLevelSceneReloadsOnIt) {
    // 1 and 100 are the two ends of the accepted range, and "+12" shows that a leading plus sign
    // is allowed.
    for (const auto& [text, level] : {std::pair{"1", 1}, {"100", 100}, {"37", 37}, {"+12", 12}}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(Jump(text));
        EXPECT_EQ(Prefs::GetInt("LastLevel"), level);
        EXPECT_EQ(harness.engine().activeSceneName(), "Game");
        harness.RunFrames(2);
        EXPECT_EQ(harness.Object("Canvas/GamePanel/CurrentLevel/Number").GetComponent<ui::Text>()->text,
                  std::to_string(level))
            << "the reloaded scene plays the jumped-to level";
    }
    EXPECT_TRUE(harness.Errors().empty());
}

TEST_F(LevelJumpTest, AnythingElseStoresNothingAndLeavesTheSceneAlone) {
    // 0 and 101 lie just outside the range, the eleven-digit numbers do not fit a 32-bit integer,
    // and the others have spaces, trailing characters or no digits at all.
    for (const char* text : {"", "0", "101", "-3", "12abc", "abc", "99999999999", "-99999999999", " 5", "5 ", "2.5",
                             "0x10", "+", "-"}) {
        SCOPED_TRACE(std::string("\"") + text + "\"");
        EXPECT_FALSE(Jump(text));
        EXPECT_EQ(Prefs::GetInt("LastLevel"), 4);
    }
    EXPECT_TRUE(harness.Errors().empty());
}

TEST_F(LevelJumpTest, TheSettingsPanelsFieldAndGoJumpAndItsHomeControlLeavesForTheHomeScene) {
    harness.Click("Canvas/PreGamePanel/Settings");
    harness.RunFrames(2);
    harness.Click("Canvas/SettingsPanel/LevelJump");
    harness.RunFrames(1);
    // The script refuses trailing letters, as "12abc" shows above, so a stored 7 means the x was
    // dropped before the text reached it.
    harness.TypeText("7x");
    harness.RunFrames(1);
    harness.Click("Canvas/SettingsPanel/Go");
    harness.RunSeconds(1.0);
    EXPECT_EQ(Prefs::GetInt("LastLevel"), 7);
    harness.RunFrames(2);
    EXPECT_EQ(harness.Object("Canvas/GamePanel/CurrentLevel/Number").GetComponent<ui::Text>()->text, "7");

    harness.Click("Canvas/PreGamePanel/Settings");
    harness.RunFrames(2);
    harness.Click("Canvas/SettingsPanel/Home");
    harness.RunFrames(2);
    EXPECT_EQ(harness.engine().activeSceneName(), "LevelLoader");
    EXPECT_TRUE(harness.Errors().empty()) << harness.Errors().front();
}

TEST(LevelJumpOutsideTheLevelSceneTest, StoresTheLevelAndSaysThereIsNothingToReload) {
    Harness harness;
    harness.LoadSceneText(R"({"objects": [{"name": "LevelJump", "components": [
        {"type": "Text", "text": "7"}, {"type": "TestingScript", "levelText": "LevelJump"}]}]})");
    harness.Object("LevelJump").GetComponent<TestingScript>()->LevelClick();
    harness.RunSeconds(1.0);
    EXPECT_EQ(Prefs::GetInt("LastLevel"), 7);
    // The one load is LoadSceneText itself, so 1 means that no reload followed.
    EXPECT_EQ(harness.engine().sceneLoadCount(), 1);
    ASSERT_EQ(harness.Errors().size(), 1u);
    EXPECT_NE(harness.Errors()[0].find("no level scene controller"), std::string::npos) << harness.Errors()[0];
}

}  // namespace
}  // namespace zen::test
