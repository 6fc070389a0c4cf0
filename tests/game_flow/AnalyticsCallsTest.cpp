/*
 * Plays levels through the fixture and compares what the game wrote to analytics.jsonl with the
 * expected event lines. A test stores the level in Prefs before LoadGame, drives the game through
 * its public calls and reads the file back at the end. Order matters as much as content here,
 * since one test compares the complete list and another checks a line by its index.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/Prefs.h"
#include "platform/sdk/Analytics.h"
#include "tests/game_flow/LevelFixture.h"
#include "tests/support/AnalyticsFile.h"

namespace zen::test {
namespace {

using engine::Prefs;

class AnalyticsCallsTest : public LevelFixture {
protected:
    // Flush has to come before the read, or events still held by the SDK would be absent from the
    // file.
    std::vector<std::string> Lines() {
        sdk::Analytics::Flush();
        return AnalyticsRests(ReadAnalyticsFile(harness.dataPath() / "analytics.jsonl"));
    }
};

TEST_F(AnalyticsCallsTest, ACrashAPaidContinueAndAWinReportTheFailureThenTheEndOfTheSameLevel) {
    // The starting coins equal coinsToPlay exactly, and the spend event expected below shows that
    // the continue is still granted at that boundary.
    WriteScene({.coinsToPlay = 10, .startCoins = 10});
    Prefs::SetInt("LastLevel", 7);
    LoadGame();
    game().StartGame();
    Crash();
    harness.RunSeconds(1.0);
    game().SecondChance();
    harness.RunSeconds(1.0);
    game().score = 23;
    game().PlayerWin();
    // Comparing the whole list also rules out extra events, such as a second level_start after the
    // continue. The long price is the float 0.99 widened to double, which prints as
    // 0.9900000095367432.
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           R"("event":"level_start","params":{"level_name":"Level - 7","level":7}})",
                           R"("user_property":"Current_Level","value":"0"})",
                           R"("event":"level_failed","params":{"level_name":"Level - 7","level":7}})",
                           R"("event":"spend_virtual_currency","params":{"item_name":"ContinueWithCoins","quantity":1,)"
                           R"("virtual_currency_name":"diamonds","value":0.9900000095367432}})",
                           R"("event":"level_end","params":{"level_name":"Level - 7","level":7,"score":23}})",
                           R"("event":"post_score","params":{"level":7,"score":23}})",
                       }));
}

TEST_F(AnalyticsCallsTest, EveryStartOfLevelTenSendsCompletedTenLevelsOnceAndOtherLevelsNever) {
    Prefs::SetInt("LastLevel", 9);
    LoadGame();
    game().StartGame();
    Prefs::SetInt("LastLevel", 10);
    for (int start = 0; start < 2; ++start) {
        LoadGame();
        game().StartGame();
        game().StartGame();  // the run is on already: no second start
    }
    const std::vector<std::string> lines = Lines();
    const std::string tenStart = R"("event":"level_start","params":{"level_name":"Level - 10","level":10}})";
    const std::string completed = R"("event":"Completed_10_Levels","params":{"level_name":"Level - 10"}})";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), tenStart), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), completed), 2);
    // The level 9 start writes two lines and each level 10 start three, so 2 + 3 + 3 = 8; a
    // repeated StartGame that reported again would raise the total. It is an assertion because the
    // next check indexes the list.
    ASSERT_EQ(lines.size(), 8u);
    // Indexes 0 and 1 belong to level 9, 2 and 3 to the first start of level 10.
    EXPECT_EQ(lines[4], completed) << "after the start of level 10 and its user property";
}

TEST_F(AnalyticsCallsTest, ThePanelsReportTheirScreensAndTheQuitPanelOnlyWhenItOpens) {
    LoadGame();
    game().QuitPanel();
    game().CloseQuitPanel();
    game().OpenSettings();
    game().OpenDailyRewards();
    game().OpenPlayerShop();
    game().StartGame();
    game().QuitPanel();  // not while a level is being played
    game().changeScreen("Custom");
    // Builds the full line for one screen, for example "Custom" gives
    // "event":"Open_Screen","params":{"Screen_Name":"Custom"}}.
    auto screen = [](const std::string& name) {
        return R"("event":"Open_Screen","params":{"Screen_Name":")" + name + "\"}}";
    };
    std::vector<std::string> screens;
    // StartGame adds level events of its own, so only the screen lines are kept; closing the quit
    // panel and asking for it during play must add none.
    for (const std::string& line : Lines())
        if (line.find("Open_Screen") != std::string::npos) screens.push_back(line);
    EXPECT_EQ(screens, (std::vector<std::string>{screen("QuitPanel"), screen("SettingsPanel"), screen("DailyRewards"),
                                                 screen("PlayerShop"), screen("Custom")}));
}

}  // namespace
}  // namespace zen::test
