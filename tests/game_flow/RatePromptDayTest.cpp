/*
 * Checks when the rate prompt returns by starting the game repeatedly on chosen days with a chosen
 * LastLevel. Two conditions have to hold together: the day tracker must have cleared CanShowRateUs
 * on a later day, and LastLevel must have reached the number kept in NotAgain. The settings carry
 * both from one start to the next, so the starts in the test build on each other and their order
 * matters.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "meta/DailyMissionScript.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/sdk/DeviceClock.h"
#include "tests/game_flow/LevelFixture.h"

namespace zen::test {
namespace {

using engine::Prefs;
using namespace std::chrono;

// Starts of the game on given days: the day tracker wakes first, as in the home scene, then the
// level scene's start screen decides on the rate prompt.
class RatePromptDayTest : public LevelFixture {
protected:
    RatePromptDayTest() {
        // The last two starts set LastLevel to 16 and 17, so level data is written up to 17.
        for (std::int32_t level = 13; level <= 17; ++level) WriteLevel(level);
    }
    void TearDown() override { sdk::DeviceClock::Set({}); }

    void StartGameOn(year_month_day date, std::int32_t lastLevel) {
        // The clock must be set before the tracker is added, because the tracker compares the date
        // as it wakes, and LoadGame comes last because the start screen reads the flag the tracker
        // may have cleared.
        harness.Restart();
        sdk::DeviceClock::Set([date] { return sdk::DeviceClock::Reading{sys_days{date} + hours{9}, minutes{0}}; });
        engine::GameObject::Create("DailyMission").AddComponent<DailyMissionScript>();
        Prefs::SetInt("LastLevel", lastLevel);
        LoadGame();
    }
};

TEST_F(RatePromptDayTest, ThePromptComesBackOnALaterDayOnceFiveMoreLevelsArePlayed) {
    StartGameOn(2026y / April / 10, 5);
    EXPECT_TRUE(Shown("Canvas/RateUs"));
    // Showing the prompt at level 5 moves the threshold to 5 + 5 = 10; at level 12 it becomes 17.
    EXPECT_EQ(Prefs::GetInt("NotAgain"), 10);

    // Level 12 is already past the threshold of 10, so only the day flag holds the prompt back
    // here.
    StartGameOn(2026y / April / 10, 12);
    EXPECT_FALSE(Shown("Canvas/RateUs")) << "once a day";

    StartGameOn(2026y / April / 11, 12);
    EXPECT_TRUE(Shown("Canvas/RateUs"));
    EXPECT_EQ(Prefs::GetInt("CanShowRateUs"), 1);
    EXPECT_EQ(Prefs::GetInt("NotAgain"), 17);

    StartGameOn(2026y / April / 12, 16);
    EXPECT_FALSE(Shown("Canvas/RateUs")) << "a new day, but not five levels on";
    EXPECT_EQ(Prefs::GetInt("CanShowRateUs"), 0);
    StartGameOn(2026y / April / 12, 17);
    EXPECT_TRUE(Shown("Canvas/RateUs"));
}

}  // namespace
}  // namespace zen::test
