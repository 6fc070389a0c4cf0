/*
 * Calls the operations of GameAnalytics one by one and compares the lines they add to
 * analytics.jsonl, as exact JSON text, with the expected ones. The fixture flushes the analytics,
 * reads the whole file and hands back what is new since its previous read, so several rounds can
 * share one file. Time stamps are checked apart from the rest of a line, against the system clock.
 * Other tests cover level texts that are not integers, the collection switch and a restart on the
 * same data folder.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Prefs.h"
#include "platform/sdk/Analytics.h"
#include "services/GameAnalytics.h"
#include "tests/support/AnalyticsFile.h"
#include "tests/support/Harness.h"

namespace zen::test {
namespace {

using engine::Prefs;

// Seconds since the system clock's epoch with their fraction, the scale on which the lines' `t` is
// compared.
double Now() { return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count(); }

class GameAnalyticsEventsTest : public ::testing::Test {
protected:
    // The collection switch is static and outlives the harness. Turning it on in the destructor
    // also covers a test that stops at a failed assertion while it is off.
    ~GameAnalyticsEventsTest() override { sdk::Analytics::SetAnalyticsCollectionEnabled(true); }

    /// The lines written since the last call.
    std::vector<AnalyticsLine> NewLines() {
        // Events may still be waiting in memory, so they are written out before the file is read.
        sdk::Analytics::Flush();
        std::vector<AnalyticsLine> lines = ReadAnalyticsFile(harness.dataPath() / "analytics.jsonl");
        // The file is expected only to grow. With one line seen and three now in the file, the
        // first is dropped and two are returned.
        lines.erase(lines.begin(), lines.begin() + std::ptrdiff_t(seen_));
        // Counted after the erase, so just the new lines are added; before it, the old ones would
        // be counted twice.
        seen_ += lines.size();
        return lines;
    }

    Harness harness;

private:
    std::size_t seen_ = 0;
};

TEST_F(GameAnalyticsEventsTest, EachOperationWritesItsEventsWithTheirNamesKindsAndValues) {
    struct Case {
        const char* what;
        std::function<void()> send;
        std::vector<std::string> lines;
    };
    // The order matters: cases share one Prefs store, and the level start expects "0" because
    // CurrentUnlockedLevel is not stored until the last case. The spend values are the coins times
    // 0.099 in single precision: 500 gives 49.5 exactly, while 100 gives 9.899999618530273 once
    // widened to double.
    const Case cases[] = {
        {"a screen opens",
         [] { GameAnalytics::TrackData("SettingsPanel"); },
         {R"("event":"Open_Screen","params":{"Screen_Name":"SettingsPanel"}})"}},
        {"a screen name that needs escaping",
         [] { GameAnalytics::TrackData("Quit \"Panel\"\n\\"); },
         {R"("event":"Open_Screen","params":{"Screen_Name":"Quit \"Panel\"\n\\"}})"}},
        {"a level starts, with no CurrentUnlockedLevel stored",
         [] { GameAnalytics::LevelStart("7"); },
         {R"("event":"level_start","params":{"level_name":"Level - 7","level":7}})",
          R"("user_property":"Current_Level","value":"0"})"}},
        {"a level is won",
         [] { GameAnalytics::LevelEnd("7", 1234); },
         {R"("event":"level_end","params":{"level_name":"Level - 7","level":7,"score":1234}})",
          R"("event":"post_score","params":{"level":7,"score":1234}})"}},
        {"a crash",
         [] { GameAnalytics::LevelEndFail("3"); },
         {R"("event":"level_failed","params":{"level_name":"Level - 3","level":3}})"}},
        {"a daily reward is claimed",
         [] { GameAnalytics::DayRewardBonus(4); },
         {R"("event":"Daily_Bonus","params":{"Claimed_Day":4}})"}},
        {"coins for a video",
         [] { GameAnalytics::EarnVirtualCurrency("Ads_Reward", 50); },
         {R"("event":"earn_virtual_currency","params":{"virtual_currency_name":"Diamonds","item_name":"Ads_Reward","value":50}})"}},
        {"skin 3 bought for 500",
         [] { GameAnalytics::SpendVirtualCurrency("Skin 3", 1, "diamonds", 500); },
         {R"("event":"spend_virtual_currency","params":{"item_name":"Skin 3","quantity":1,"virtual_currency_name":"diamonds","value":49.5}})"}},
        {"a continue paid with 100 coins: the single-precision product, widened",
         [] { GameAnalytics::SpendVirtualCurrency("ContinueWithCoins", 1, "diamonds", 100); },
         {R"("event":"spend_virtual_currency","params":{"item_name":"ContinueWithCoins","quantity":1,"virtual_currency_name":"diamonds","value":9.899999618530273}})"}},
        {"a spend of 0 coins is still a float",
         [] { GameAnalytics::SpendVirtualCurrency("Skin 0", 1, "diamonds", 0); },
         {R"("event":"spend_virtual_currency","params":{"item_name":"Skin 0","quantity":1,"virtual_currency_name":"diamonds","value":0.0}})"}},
        {"the fifth interstitial",
         [] { GameAnalytics::AdFrequency(5); },
         {R"("user_property":"Ad_Frequency","value":"5"})"}},
        {"level 10 started",
         [] { GameAnalytics::Completed_10_Level(); },
         {R"("event":"Completed_10_Levels","params":{"level_name":"Level - 10"}})"}},
        {"extra moves",
         [] { GameAnalytics::ExtraMovesTrack(12); },
         {R"("event":"Used_Extra_5_Moves","params":{"level_name":"Level - 12","level":12}})"}},
        {"a booster bought",
         [] { GameAnalytics::Booster_Track("Bomb", "Pack_3"); },
         {R"("event":"Booster_Purchase","params":{"BoosterName":"Bomb","BoosterPack":"Pack_3"}})"}},
        {"a booster used",
         [] { GameAnalytics::BoosterUsed("Bomb", 8); },
         {R"("event":"Boosters_Consumed","params":{"BoosterName":"Bomb","Level_BoosterUsed":"Level_8 - Bomb"}})"}},
        {"five days played",
         [] { GameAnalytics::Completed_5_days(21); },
         {R"("event":"Played_5_Days","params":{"level_name":"Level - 21","level":21}})"}},
        {"the start-up's level property, with CurrentUnlockedLevel stored",
         [] {
             // Stays stored from here on, so a case placed after this one would see level 12.
             Prefs::SetInt("CurrentUnlockedLevel", 12);
             GameAnalytics::SetCurrentLevelProperty();
         },
         {R"("user_property":"Current_Level","value":"12"})"}},
    };
    for (const Case& c : cases) {
        // A millisecond of slack accepts a stamp that was rounded down slightly when it was
        // written.
        const double before = Now() - 0.001;
        c.send();
        const std::vector<AnalyticsLine> lines = NewLines();
        // The full list is compared, so an extra, missing or reordered event fails as well as a
        // wrong value.
        EXPECT_EQ(AnalyticsRests(lines), c.lines) << c.what;
        for (const AnalyticsLine& line : lines) {
            EXPECT_GE(line.t, before) << c.what;
            EXPECT_LE(line.t, Now()) << c.what;
        }
    }
    EXPECT_TRUE(harness.Errors().empty());
}

TEST_F(GameAnalyticsEventsTest, ALevelNumberThatIsNotADecimalIntegerIsLoggedAndSendsNothing) {
    // The text must be a number as a whole: "7a" is not taken as 7, nor is the space in " 7"
    // skipped. The last one has digits only but does not fit even 64 bits.
    for (const char* levelNum : {"", "7a", "x", " 7", "99999999999999999999"}) {
        // Without this, errors of the previous text would add to the three counted below, one for
        // each operation.
        harness.log().Clear();
        GameAnalytics::LevelStart(levelNum);
        GameAnalytics::LevelEnd(levelNum, 5);
        GameAnalytics::LevelEndFail(levelNum);
        EXPECT_EQ(NewLines().size(), 0u) << levelNum;
        const std::vector<std::string> errors = harness.Errors();
        ASSERT_EQ(errors.size(), 3u) << levelNum;
        EXPECT_EQ(errors[0], std::string("GameAnalytics.LevelStart: level number '") + levelNum +
                                 "' is not a decimal integer; no event sent");
    }
    // A minus sign is accepted. The name then shows the separator's dash followed by the number's
    // own, "Level - -2".
    GameAnalytics::LevelEndFail("-2");
    EXPECT_EQ(AnalyticsRests(NewLines()),
              std::vector<std::string>{R"("event":"level_failed","params":{"level_name":"Level - -2","level":-2}})"});
}

TEST_F(GameAnalyticsEventsTest, WithCollectionOffNothingIsWrittenUntilItIsOnAgain) {
    sdk::Analytics::SetAnalyticsCollectionEnabled(false);
    GameAnalytics::LevelStart("1");
    GameAnalytics::AdFrequency(1);
    EXPECT_TRUE(NewLines().empty());
    // With collection off the file is not even created, which an empty list of lines alone would
    // not show.
    EXPECT_FALSE(std::filesystem::exists(harness.dataPath() / "analytics.jsonl"));

    sdk::Analytics::SetAnalyticsCollectionEnabled(true);
    // Just this event may appear: those sent while collection was off are dropped, not held back
    // for later.
    GameAnalytics::AdFrequency(2);
    EXPECT_EQ(AnalyticsRests(NewLines()), std::vector<std::string>{R"("user_property":"Ad_Frequency","value":"2"})"});
}

TEST_F(GameAnalyticsEventsTest, ARestartAppendsToTheFileTheLastRunWroteInFull) {
    GameAnalytics::TrackData("A");
    harness.Restart();  // a clean quit and a new start on the same folder
    // Read directly because NewLines would flush first, hiding whether the quit wrote the event,
    // and would also count the line as seen.
    EXPECT_EQ(ReadAnalyticsFile(harness.dataPath() / "analytics.jsonl").size(), 1u)
        << "the first run's event is written at its end without a flush";
    GameAnalytics::TrackData("B");
    // Nothing has been counted as seen yet, so both runs' lines come back; a start that truncated
    // the file would leave only "B".
    EXPECT_EQ(AnalyticsRests(NewLines()),
              (std::vector<std::string>{R"("event":"Open_Screen","params":{"Screen_Name":"A"}})",
                                        R"("event":"Open_Screen","params":{"Screen_Name":"B"}})"}));
}

}  // namespace
}  // namespace zen::test
