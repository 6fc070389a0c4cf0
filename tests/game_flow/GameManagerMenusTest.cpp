#include <gtest/gtest.h>

#include "platform/engine/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "tests/game_flow/LevelFixture.h"

namespace zen::test {
namespace {

using engine::Prefs;

class GameManagerMenusTest : public LevelFixture {
protected:
    void UntilReloaded() {
        const int loads = harness.engine().sceneLoadCount();
        ASSERT_TRUE(harness.RunUntil([&] { return harness.engine().sceneLoadCount() > loads; }, 15.0));
        harness.RunFrames(1);
    }
    [[nodiscard]] engine::Color ColourOf(const std::string& path) {
        return Object(path).GetComponent<ui::Image>()->color();
    }
};

TEST_F(GameManagerMenusTest, TheRatePromptShowsFromLevelFiveOnceUntilItIsClearedAndFiveLevelsPass) {
    Prefs::SetInt("LastLevel", 5);
    LoadGame();
    EXPECT_TRUE(Shown("Canvas/RateUs"));
    EXPECT_EQ(Prefs::GetInt("CanShowRateUs"), 1);
    EXPECT_EQ(Prefs::GetInt("NotAgain"), 10);

    game().ReloadScene();
    UntilReloaded();
    EXPECT_FALSE(Shown("Canvas/RateUs"));

    Prefs::SetInt("CanShowRateUs", 0);  // a new day
    Prefs::SetInt("LastLevel", 9);
    game().ReloadScene();
    UntilReloaded();
    EXPECT_FALSE(Shown("Canvas/RateUs"));
    Prefs::SetInt("LastLevel", 10);
    game().ReloadScene();
    UntilReloaded();
    EXPECT_TRUE(Shown("Canvas/RateUs"));
}

TEST_F(GameManagerMenusTest, NoRatePromptBeforeLevelFiveOrRightAfterAnInterstitial) {
    Prefs::SetInt("LastLevel", 4);
    LoadGame();
    EXPECT_FALSE(Shown("Canvas/RateUs"));
    EXPECT_EQ(Prefs::GetInt("NotAgain"), 5);

    Prefs::SetInt("LastLevel", 6);
    configure().adShown = true;
    game().ReloadScene();
    UntilReloaded();
    EXPECT_FALSE(Shown("Canvas/RateUs"));
    EXPECT_FALSE(configure().adShown);
}

TEST_F(GameManagerMenusTest, TheLevelAfterTheHundredthShowsTheComingSoonPanel) {
    WriteLevel(100);
    Prefs::SetInt("LastLevel", 101);
    LoadGame();
    EXPECT_TRUE(harness.log().Contains("Final Level Completed"));
    EXPECT_TRUE(Shown("Canvas/CommingSoon"));
    EXPECT_EQ(Object("LevelSpawner").children()[0]->name, "Level 100(Clone)");
}

TEST_F(GameManagerMenusTest, TheGameServicesButtonFollowsTheStoredSignIn) {
    for (const bool signedIn : {false, true}) {
        harness.Restart();
        if (signedIn) Prefs::SetInt("GoogleLogin", 1);
        LoadGame();
        EXPECT_EQ(Text("Canvas/GooglePlayText"), signedIn ? "Logout" : "Login");
        EXPECT_EQ(ColourOf("Canvas/GLogin"), signedIn ? engine::Color(1, 0, 0, 1) : engine::Color(0, 1, 0, 1));
        EXPECT_EQ(Object("Canvas/GoogleIcon").GetComponent<ui::Button>()->interactable, signedIn);
        EXPECT_EQ(Text("Canvas/FbText"), "Login");
        EXPECT_EQ(ColourOf("Canvas/FbLogin"), engine::Color(0, 0, 1, 1));
    }
}

TEST_F(GameManagerMenusTest, TheVibrationSwitchIsRestoredOnlyWhenStored) {
    struct Case {
        int stored;  ///< -1: absent
        bool vibrating;
        const char* caption;
        engine::Color colour;
    };
    for (const Case c :
         {Case{-1, true, "", engine::Color(1.0f)}, Case{0, false, "Vibration OFF", {0.5f, 0.5f, 0.5f, 1}},
          Case{1, true, "Vibration ON", {1, 1, 0, 1}}}) {
        harness.Restart();
        harness.log().Clear();
        if (c.stored >= 0) Prefs::SetInt("Vibration", c.stored);
        LoadGame();
        EXPECT_EQ(game().isVibrating, c.vibrating) << c.stored;
        EXPECT_EQ(Text("Canvas/VibrationText"), c.caption) << c.stored;
        EXPECT_EQ(ColourOf("Canvas/VibrateButton"), c.colour) << c.stored;
        if (c.stored >= 0) {
            EXPECT_EQ(Object("Canvas/Vibrate").GetComponent<ui::Image>()->sprite,
                      c.vibrating ? game().vibrateOn : game().vibrateOff);
        }
        game().StartGame();
        Crash();
        EXPECT_EQ(harness.log().Contains("Device vibrates"), c.vibrating) << c.stored;
    }
}

}  // namespace
}  // namespace zen::test
