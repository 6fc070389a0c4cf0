/*
 * Tests how the day tracker turns the device's date into a day of the year, keeps it in the
 * settings, and clears the rate prompt flag when a later day arrives. A test sets the clock and
 * then adds a new tracker, which does its work as it wakes. Trackers in one test share the
 * settings, so each start sees the day stored by the one before. The last test repeats this with
 * the game's real scenes.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "meta/DailyMissionScript.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/sdk/DeviceClock.h"
#include "tests/support/Harness.h"

namespace zen::test {
namespace {

using engine::Prefs;
using namespace std::chrono;

/// The device's local calendar reads `date`, at noon two hours east of UTC.
void SetToday(year_month_day date) {
    // 10:00 UTC plus 120 minutes is 12:00 local, far enough from midnight that the UTC date and
    // the local date agree.
    sdk::DeviceClock::Set([date] { return sdk::DeviceClock::Reading{sys_days{date} + hours{10}, minutes{120}}; });
}

// The day tracker against a device clock the test sets: each start makes a fresh tracker, as a
// start of the game does.
class DailyMissionScriptTest : public ::testing::Test {
protected:
    Harness harness;

    void TearDown() override { sdk::DeviceClock::Set({}); }

    // The date must be set first, because adding the component wakes the tracker and that is when
    // it reads the clock.
    DailyMissionScript& StartOn(year_month_day date) {
        SetToday(date);
        return engine::GameObject::Create("DailyMission").AddComponent<DailyMissionScript>();
    }
};

TEST_F(DailyMissionScriptTest, TheFirstStartRecordsTodayAndLeavesTheRatePromptFlagAlone) {
    Prefs::SetInt("CanShowRateUs", 1);
    DailyMissionScript& tracker = StartOn(2026y / March / 3);
    EXPECT_EQ(DailyMissionScript::Instance.get(), &tracker);
    EXPECT_EQ(Prefs::GetInt("OnLoadData"), 1);
    // 3 March is day 31 + 28 + 3 = 62 of 2026.
    EXPECT_EQ(Prefs::GetInt("chstartDay"), 62);
    EXPECT_EQ(tracker.chstartDay, 62);
    EXPECT_EQ(tracker.dayOfChallenge, 1);
    EXPECT_EQ(Prefs::GetInt("CanShowRateUs"), 1);
    // The count is a plain difference, 62 - 60 = 2, whereas dayOfChallenge adds 1 so that the
    // first day counts as 1.
    EXPECT_EQ(tracker.getDayCount(60), 2);
}

TEST_F(DailyMissionScriptTest, ALaterDayIsRecordedAndClearsTheRatePromptFlagTheSameDayDoesNot) {
    StartOn(2026y / March / 3);
    Prefs::SetInt("CanShowRateUs", 1);
    DailyMissionScript& sameDay = StartOn(2026y / March / 3);
    EXPECT_EQ(sameDay.dayOfChallenge, 1);
    EXPECT_EQ(Prefs::GetInt("CanShowRateUs"), 1);

    // 6 March is day 65, greater than the stored 62, so it is stored as the new start day. That is
    // why dayOfChallenge is 1 again and not 4.
    DailyMissionScript& later = StartOn(2026y / March / 6);
    EXPECT_EQ(Prefs::GetInt("chstartDay"), 65);
    EXPECT_EQ(later.chstartDay, 65);
    EXPECT_EQ(later.dayOfChallenge, 1);
    EXPECT_EQ(Prefs::GetInt("CanShowRateUs"), 0);
}

// Only the day of the year is stored, without the year, and a day replaces it only when it is
// greater. After a 365 is stored, 1 January (1), 30 June (181) and 31 December (365) of the next
// year all leave it and the flag as they were.
TEST_F(DailyMissionScriptTest, TheTurnOfTheYearRecordsNothingUntilTheDayOfTheYearPassesTheStoredOne) {
    StartOn(2026y / December / 30);
    DailyMissionScript& lastDay = StartOn(2026y / December / 31);
    EXPECT_EQ(lastDay.chstartDay, 365);
    Prefs::SetInt("CanShowRateUs", 1);  // the prompt was shown on 31 December

    for (const year_month_day day : {2027y / January / 1, 2027y / June / 30, 2027y / December / 31}) {
        SCOPED_TRACE(static_cast<int>(unsigned(day.day())));
        DailyMissionScript& tracker = StartOn(day);
        EXPECT_EQ(Prefs::GetInt("chstartDay"), 365);
        EXPECT_EQ(tracker.chstartDay, 365);
        EXPECT_EQ(Prefs::GetInt("CanShowRateUs"), 1);
    }
    // Measured against the stored 365, 1 January gives 1 - 365 + 1 = -363, so callers can meet a
    // negative number.
    EXPECT_EQ(StartOn(2027y / January / 1).dayOfChallenge, 1 - 365 + 1);

    // A leap year has a day 366, which passes the stored 365.
    DailyMissionScript& leapEnd = StartOn(2028y / December / 31);
    EXPECT_EQ(Prefs::GetInt("chstartDay"), 366);
    EXPECT_EQ(leapEnd.dayOfChallenge, 1);
    EXPECT_EQ(Prefs::GetInt("CanShowRateUs"), 0);
}

TEST_F(DailyMissionScriptTest, AStoredDayThatIsNoDayOfTheYearIsSaidOnceAndTodayBecomesTheFirstDay) {
    // 0 and 367 lie just outside the range 1 to 366; the quoted entry stands for a value of the
    // wrong type and is stored as a string below.
    for (const char* stored : {"0", "367", "-4", "\"tuesday\""}) {
        SCOPED_TRACE(stored);
        harness.Restart();
        // OnLoadData marks that an earlier start took place, so the tracker reads the stored day
        // instead of treating this as a first start.
        Prefs::SetInt("OnLoadData", 1);
        Prefs::SetInt("CanShowRateUs", 1);
        Prefs::SetInt("LastLevel", 7);
        if (stored[0] == '"') {
            Prefs::SetString("chstartDay", "tuesday");
        } else {
            Prefs::SetInt("chstartDay", std::stoi(stored));
        }
        harness.log().Clear();

        DailyMissionScript& tracker = StartOn(2026y / May / 20);
        ASSERT_EQ(harness.Errors().size(), 1u);
        EXPECT_NE(harness.Errors()[0].find("\"chstartDay\""), std::string::npos) << harness.Errors()[0];
        // 20 May is day 31 + 28 + 31 + 30 + 20 = 140.
        EXPECT_EQ(Prefs::GetInt("chstartDay"), 140);
        EXPECT_EQ(tracker.dayOfChallenge, 1);
        // Today becomes the first day, not a later one, so the prompt flag is left alone;
        // unrelated settings such as LastLevel survive too.
        EXPECT_EQ(Prefs::GetInt("CanShowRateUs"), 1);
        EXPECT_EQ(Prefs::GetInt("LastLevel"), 7);

        harness.log().Clear();
        // The repair has been stored, so the next day compares 141 with 140, raises no error and
        // clears the flag as usual.
        StartOn(2026y / May / 21);
        EXPECT_TRUE(harness.Errors().empty());
        EXPECT_EQ(Prefs::GetInt("chstartDay"), 141);
        EXPECT_EQ(Prefs::GetInt("CanShowRateUs"), 0);
    }
}

// The game starts in the home scene, or straight in the level scene: each has a tracker, which
// wakes before the level scene's start screen reads the flag.
TEST(DailyMissionScriptSceneTest, BothScenesOfTheGameNoticeALaterDayBeforeTheRatePromptIsDecided) {
    // This test has no fixture with a TearDown, so a local object's destructor restores the clock,
    // even when the test is left early.
    struct SystemClockAfter {
        ~SystemClockAfter() { sdk::DeviceClock::Set({}); }
    } systemClockAfter;
    for (const char* scene : {"LevelLoader", "Game"}) {
        SCOPED_TRACE(scene);
        Harness game(ContentSource::Real);
        SetToday(2026y / March / 4);
        Prefs::SetInt("OnLoadData", 1);
        // Day 62 is stored and the clock says 4 March, day 63, so the flag of 1 must be cleared
        // before the start screen looks at it.
        Prefs::SetInt("chstartDay", 62);
        Prefs::SetInt("CanShowRateUs", 1);
        Prefs::SetInt("LastLevel", 5);
        game.LoadScene(scene);
        game.RunFrames(2);
        EXPECT_EQ(Prefs::GetInt("chstartDay"), 63);
        EXPECT_EQ(DailyMissionScript::Instance->dayOfChallenge, 1);
        if (std::string(scene) == "Game") {
            // The start screen shows the panel only if the tracker woke first. Showing it sets the
            // flag again, so the visible panel is the proof of the order, not the final value.
            EXPECT_TRUE(game.Object("Canvas/RateUsPanel").activeSelf());
            EXPECT_EQ(Prefs::GetInt("CanShowRateUs"), 1) << "shown, so set again";
        } else {
            EXPECT_EQ(Prefs::GetInt("CanShowRateUs"), 0);
        }
    }
}

}  // namespace
}  // namespace zen::test
