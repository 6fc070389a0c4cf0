// The daily rewards in the game's level scene, against a device clock of the test's own: what each
// stored claim offers, what a claim pays and stores, the countdown, the reward clock and the cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "game_flow/GameManager.h"
#include "meta/DailyRewardUI.h"
#include "meta/DailyRewards.h"
#include "platform/audio/SilentAudio.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/DeviceClock.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Text.h"
#include "tests/support/AnalyticsFile.h"
#include "tests/support/Harness.h"

namespace zen::test {
namespace {

using engine::DateTime;
using engine::Prefs;
using namespace std::chrono;

constexpr const char* kScreen = "Canvas/DailyRewardsPanel";
constexpr const char* kDot = "Canvas/PreGamePanel/DailyRewards/Dot";

/// 10:00 on 10 March 2026, local time one hour ahead of UTC.
constexpr system_clock::time_point kTen = sys_days{year{2026} / March / 10} + hours{9};
constexpr minutes kOffset{60};

// The scene is the real one, but the device clock returns the member now, so a test moves the date
// by assigning to it. The reward clock takes its time from there when an instance starts and then
// advances with the frames, which lets a test wait either by a restart or by running seconds.
class DailyRewardsTest : public ::testing::Test {
protected:
    Harness harness{ContentSource::Real};
    system_clock::time_point now = kTen;

    DailyRewardsTest() {
        // The function captures this and reads now at each call, so a later change takes effect
        // without setting the clock again. The destructor must remove it, or the clock would refer
        // to a fixture that is gone.
        sdk::DeviceClock::Set([this] { return sdk::DeviceClock::Reading{now, kOffset}; });
    }
    ~DailyRewardsTest() override { sdk::DeviceClock::Set({}); }

    /// The device's local time `ago` before now, as a claim stores it.
    [[nodiscard]] std::string Before(system_clock::duration ago) const {
        return DateTime(now - ago, kOffset).ToRoundTrip();
    }
    // A claim is kept as two settings, the day and the time. Tests store one before LoadGame, or
    // call CheckRewards afterwards, so that the instance reads it.
    static void StoreClaim(std::int32_t day, const std::string& at) {
        Prefs::SetInt("LastReward", day);
        Prefs::SetString("LastRewardTime", at);
    }
    void LoadGame() {
        harness.LoadScene("Game");
        harness.RunFrames(2);
    }
    void OpenScreen() {
        harness.Click("Canvas/PreGamePanel/DailyRewards");
        harness.RunFrames(1);
    }
    void Press(const std::string& control) {
        harness.Click(std::string(kScreen) + "/" + control);
        harness.RunFrames(1);
    }
    [[nodiscard]] static DailyRewards& rewards() { return DailyRewards::instance(); }
    [[nodiscard]] bool Shown(const std::string& path) { return harness.Object(path).activeInHierarchy(); }
    [[nodiscard]] std::string Countdown() {
        return harness.Object(std::string(kScreen) + "/TimeDue").GetComponent<ui::Text>()->text;
    }
    [[nodiscard]] static std::int32_t Coins() { return GameManager::instance->GetPlayerCoin(); }
    /// The cells on the screen now, in day order.
    [[nodiscard]] std::vector<DailyRewardUI*> Cells() {
        std::vector<DailyRewardUI*> cells;
        // The row can hold cells that are switched off, which must be skipped for the index to
        // match the day.
        for (const auto& child : harness.Object(std::string(kScreen) + "/Days").children())
            if (child->activeSelf()) cells.push_back(child->GetComponent<DailyRewardUI>());
        return cells;
    }
    /// How cell `day` looks: "available", "claimed" or "locked", with "+pulse" while its animator runs.
    [[nodiscard]] std::string Look(std::int32_t day) {
        // Days count from 1 and cells from 0. A day without a cell makes at() throw, which fails
        // the test instead of reading past the end.
        const DailyRewardUI& cell = *Cells().at(static_cast<std::size_t>(day - 1));
        const auto& sprite = cell.imgBackground->sprite;
        // The look is worked out from the sprite in use, compared with the three sprites the cell
        // itself holds.
        std::string look = sprite == cell.availablesprite ? "available"
                           : sprite == cell.claimedsprite ? "claimed"
                           : sprite == cell.lockedsprite  ? "locked"
                                                          : "?";
        // The tick belongs to the claimed look alone. If the two disagree, the suffix makes the
        // comparison with the expected text fail.
        if (cell.Tick->activeSelf() != (look == "claimed")) look += "+tick?";
        if (cell.GetComponent<ui::Animator>()->enabled()) look += "+pulse";
        return look;
    }
    [[nodiscard]] std::vector<std::string> Looks() {
        std::vector<std::string> looks;
        for (std::size_t day = 1; day <= Cells().size(); ++day) looks.push_back(Look(static_cast<std::int32_t>(day)));
        return looks;
    }
    [[nodiscard]] int Plays(const std::string& clip) {
        const auto& plays = harness.modules().silentAudio()->plays();
        return static_cast<int>(
            std::count_if(plays.begin(), plays.end(), [&](const audio::PlayRecord& p) { return p.clip == clip; }));
    }
};

// Walks through a whole first claim: the offer, the payment, what is stored, the sounds and
// analytics, and the wait that follows.
TEST_F(DailyRewardsTest, AFreshInstallOffersDayOneAndItsClaimPaysStoresAndThenOffersNothingForADay) {
    LoadGame();
    EXPECT_TRUE(Shown(kDot));
    OpenScreen();
    EXPECT_EQ(Looks(), (std::vector<std::string>{"available+pulse", "locked", "locked", "locked", "locked", "locked",
                                                 "locked"}));
    EXPECT_EQ(Cells()[0]->txtDay->text, " Today ");
    EXPECT_EQ(Cells()[1]->txtDay->text, " Day 2");
    EXPECT_TRUE(Shown(std::string(kScreen) + "/Claim"));
    EXPECT_FALSE(Shown(std::string(kScreen) + "/TimeDue"));

    const std::int32_t before = Coins();
    const std::int32_t dayOne = rewards().rewards.at(0);
    // A claim is stamped with the reward clock, so its reading is taken before the press for
    // comparison with the stored text. One frame is too short to move the clock by a second.
    const std::string claimedAt = rewards().timer.ToRoundTrip();
    Press("Claim");
    EXPECT_EQ(Coins(), before + dayOne);
    EXPECT_EQ(Prefs::GetInt("LastReward"), 1);
    EXPECT_EQ(Prefs::GetString("LastRewardTime"), claimedAt);
    EXPECT_TRUE(Shown(std::string(kScreen) + "/RewardClaimed"));
    EXPECT_TRUE(Shown("Canvas/RewardPanel"));
    EXPECT_EQ(harness.Object("Canvas/RewardPanel/Amount").GetComponent<ui::Text>()->text, std::to_string(dayOne));
    EXPECT_EQ(Plays("audio/dailyreward"), 1);
    EXPECT_EQ(Plays("audio/win"), 1);
    // Analytics events may still be waiting in memory, so they are written out before the file is
    // read.
    sdk::Analytics::Flush();
    const std::vector<std::string> lines = AnalyticsRests(ReadAnalyticsFile(harness.dataPath() / "analytics.jsonl"));
    for (const std::string& line :
         {R"("event":"earn_virtual_currency","params":{"virtual_currency_name":"Diamonds","item_name":"Daily_Reward",)"
          R"("value":)" +
              std::to_string(dayOne) + "}}",
          std::string(R"("event":"Daily_Bonus","params":{"Claimed_Day":1}})")})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;

    // Day 2 is still locked: claiming day 1 only starts its wait of 24 hours.
    EXPECT_EQ(Looks(),
              (std::vector<std::string>{"claimed", "locked", "locked", "locked", "locked", "locked", "locked"}));
    EXPECT_FALSE(Shown(kDot));
    EXPECT_FALSE(Shown(std::string(kScreen) + "/Claim"));
    EXPECT_TRUE(Shown(std::string(kScreen) + "/TimeDue"));
    Press("RewardClaimed/Card/Ok");
    EXPECT_FALSE(Shown(std::string(kScreen) + "/RewardClaimed"));
    harness.RunSeconds(2.0);
    // Two whole seconds off 24 hours. The single frames spent on the presses do not show, because
    // the clock moves in full seconds.
    EXPECT_EQ(Countdown(), "Next Reward in 23:59:58");

    // A claim of no day, and a second claim of the same day, pay nothing.
    rewards().ClaimPrize(0);
    // Day 1 is now the last claimed day and nothing is available, so the coins and the stored time
    // must both stay as they were.
    rewards().ClaimPrize(1);
    EXPECT_EQ(Coins(), before + dayOne);
    EXPECT_EQ(Prefs::GetString("LastRewardTime"), claimedAt);
    EXPECT_EQ(GameManager::RewardsTime(), hours{24} - seconds{2});
    EXPECT_TRUE(harness.Errors().empty()) << harness.Errors().front();
}

// Whole days since the claim decide the offer: 0 offers nothing, 1 offers the next day, and 2 or
// more start the cycle again at day 1. After day 2, a gap of 47:59 is still one whole day and
// offers day 3, while 48:00 offers day 1.
TEST_F(DailyRewardsTest, WhatIsOfferedGoesByTheWholeDaysSinceTheLastClaim) {
    struct Case {
        minutes ago;
        std::int32_t available;
    };
    const Case cases[] = {
        {hours{23} + minutes{59}, 0}, {hours{24}, 3}, {hours{47} + minutes{59}, 3}, {hours{48}, 1}, {hours{24 * 9}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ago.count()) + " minutes after claiming day 2");
        // The claim is stored before the scene loads again, and the new instance reads it, so the
        // rounds need no restart in between.
        StoreClaim(2, Before(c.ago));
        LoadGame();
        OpenScreen();
        EXPECT_EQ(rewards().availableReward, c.available);
        EXPECT_EQ(Shown(std::string(kScreen) + "/Claim"), c.available != 0);
        EXPECT_EQ(Shown(std::string(kScreen) + "/TimeDue"), c.available == 0);
        // Days 1 and 2 stay ticked until the cycle starts again.
        EXPECT_EQ(Look(1), c.available == 1 ? "available+pulse" : "claimed");
        // Day 3 is available only after one whole day; in the other cases it is locked, either
        // because the wait is not over or because the cycle has gone back to day 1.
        EXPECT_EQ(Look(3), c.available == 3 ? "available+pulse" : "locked");
    }
}

TEST_F(DailyRewardsTest, AClaimAtTenCountsDownToTenTheNextDayAndThenOffersDayTwo) {
    LoadGame();
    OpenScreen();
    Press("Claim");
    // 23:59 after the claim leaves one minute. The clock is moved before the restart because the
    // new instance reads it once, as it starts.
    now = kTen + hours{23} + minutes{59};
    harness.Restart();
    LoadGame();
    EXPECT_FALSE(Shown(kDot));
    OpenScreen();
    EXPECT_EQ(rewards().availableReward, 0);
    EXPECT_EQ(Countdown(), "Next Reward in 00:01:00");
    // 59.5 seconds make 59 whole steps, so one second remains and nothing is offered yet.
    harness.RunSeconds(59.5);
    EXPECT_EQ(Countdown(), "Next Reward in 00:00:01");
    EXPECT_FALSE(Shown(std::string(kScreen) + "/Claim"));
    // The total is now 60.5 seconds, and the sixtieth step completes the 24 hours. The offer
    // appears on the open screen, without loading or opening it again.
    harness.RunSeconds(1.0);
    EXPECT_EQ(rewards().availableReward, 2);
    EXPECT_TRUE(Shown(std::string(kScreen) + "/Claim"));
    EXPECT_FALSE(Shown(std::string(kScreen) + "/TimeDue"));
    EXPECT_EQ(Look(2), "available+pulse");
}

TEST_F(DailyRewardsTest, AfterTheLastDayOfTheCycleTheNextDayIsDayOneAgain) {
    LoadGame();
    const auto days = static_cast<std::int32_t>(rewards().rewards.size());
    ASSERT_EQ(days, 7);
    // 25 hours is one whole day, so the next in line would be day 8. The cycle has seven days, so
    // day 1 is offered instead.
    StoreClaim(days, Before(hours{25}));
    LoadGame();
    OpenScreen();
    EXPECT_EQ(rewards().availableReward, 1);
    // The wrap to 0 happens only in memory. Cells up to lastReward look claimed, so with 0 the row
    // starts out with none ticked.
    EXPECT_EQ(rewards().lastReward, 0);
    EXPECT_EQ(Prefs::GetInt("LastReward"), days) << "only the next claim writes the new cycle";
    EXPECT_EQ(Look(1), "available+pulse");
    EXPECT_EQ(Look(days), "locked");
    const std::int32_t before = Coins();
    Press("Claim");
    EXPECT_EQ(Coins(), before + rewards().rewards.at(0));
    EXPECT_EQ(Prefs::GetInt("LastReward"), 1);
}

TEST_F(DailyRewardsTest, AClaimStoredInTheFutureOffersNothingUntilADayPastItAndCountsTheHoursPartOnly) {
    // Claimed "tomorrow" at 15:00, then the device's clock was put back.
    StoreClaim(3, DateTime(now + hours{29}, kOffset).ToRoundTrip());
    LoadGame();
    OpenScreen();
    EXPECT_EQ(rewards().availableReward, 0);
    // The claim is at 15:00 on 11 March and runs out at 15:00 on 12 March, 53 hours after 10:00 on
    // 10 March. That is 2 days and 5 hours, and the text shows the hours without the days.
    EXPECT_EQ(Countdown(), "Next Reward in 05:00:00");  // 53 hours to wait
    const std::vector<std::string> errors = harness.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("later than the device's clock"), std::string::npos) << errors[0];

    // Two days and four hours make 52 of the 53 hours, so nothing may be offered after any of
    // these presses.
    for (const char* control : {"TestControls/AddDay", "TestControls/AddDay", "TestControls/AddHour",
                                "TestControls/AddHour", "TestControls/AddHour", "TestControls/AddHour"}) {
        Press(control);
        EXPECT_EQ(rewards().availableReward, 0) << rewards().timer.ToRoundTrip();
    }
    EXPECT_EQ(Countdown(), "Next Reward in 01:00:00");
    Press("TestControls/AddHour");  // 24 hours past the stored claim
    // The stored day is 3, and exactly one whole day has now passed since its claim time, so day 4
    // is next.
    EXPECT_EQ(rewards().availableReward, 4);
    EXPECT_EQ(harness.Errors().size(), 1u) << "said once, not at every check";
}

// A time that cannot be read is treated like no earlier claim, so day 1 is offered although day 2
// is stored. The claim must replace the damaged text with a readable time, otherwise day 1 could
// be paid again and again.
TEST_F(DailyRewardsTest, ADamagedClaimTimeIsSaidOnceOffersDayOneAndPaysItOnlyOnce) {
    StoreClaim(2, "yesterday at ten");
    LoadGame();
    OpenScreen();
    ASSERT_EQ(harness.Errors().size(), 1u);
    EXPECT_EQ(harness.Errors()[0],
              "daily rewards: settings key \"LastRewardTime\" holds \"yesterday at ten\", not a date-time like "
              "\"2026-12-25T16:21:45.1234567+00:00\"; day 1 is offered");
    EXPECT_EQ(rewards().availableReward, 1);

    const std::int32_t before = Coins();
    Press("Claim");
    // The second request comes right after the first, when nothing is available any more, so the
    // total below contains one payment.
    rewards().ClaimPrize(1);
    EXPECT_EQ(Coins(), before + rewards().rewards.at(0));
    EXPECT_EQ(Prefs::GetString("LastRewardTime"), rewards().timer.ToRoundTrip());
    // The new instance reads the time written by the claim, so it offers nothing and the error
    // count stays at 1.
    LoadGame();
    EXPECT_EQ(rewards().availableReward, 0);
    EXPECT_EQ(harness.Errors().size(), 1u);
}

// A stored 9 is outside the seven days and is read as 0, so after one whole day the next day is 0
// + 1 = 1. The message names the key, the value and how it was read.
TEST_F(DailyRewardsTest, AStoredDayOutsideTheCycleIsSaidOnceAndReadAsNone) {
    StoreClaim(9, Before(hours{25}));
    LoadGame();
    OpenScreen();
    EXPECT_EQ(harness.Errors(),
              std::vector<std::string>{"daily rewards: settings key \"LastReward\" holds 9, not a day "
                                       "of the 7-day cycle; read as 0"});
    EXPECT_EQ(rewards().availableReward, 1);
    EXPECT_TRUE(Shown(std::string(kScreen) + "/Claim"));
}

TEST_F(DailyRewardsTest, WithoutOneInTheSceneASharedInstanceIsMadeAndWithoutAControllerItPaysNothing) {
    harness.LoadSceneText(R"({"objects": [{"name": "Empty"}]})");
    // The scene has no such object, so the first call to the accessor creates one, and the second
    // must return the same object.
    DailyRewards& made = rewards();
    EXPECT_EQ(made.gameObject().name, "DailyRewards");
    EXPECT_EQ(&rewards(), &made);
    EXPECT_EQ(made.availableReward, 1);
    EXPECT_TRUE(made.rewards.empty());
    // Day 1 counts as available, yet the list of rewards is empty, so there is nothing to pay and
    // no error is raised.
    made.ClaimPrize(1);  // no day in its cycle
    EXPECT_TRUE(harness.Errors().empty());
    made.rewards = {5};
    // Now the day has a reward but no GameManager exists to receive it. The claim stops before
    // anything is stored, so the player does not lose the day.
    made.ClaimPrize(1);
    EXPECT_FALSE(Prefs::HasKey("LastRewardTime"));
    EXPECT_EQ(harness.Errors(),
              std::vector<std::string>{"daily rewards: no level-scene controller to pay day 1 to; nothing is claimed"});
}

TEST_F(DailyRewardsTest, TheRewardClockMovesASecondAtATimeWithFramesButNotWhilePaused) {
    LoadGame();
    const DateTime start = rewards().timer;
    EXPECT_EQ(start, DateTime(kTen, kOffset));
    harness.RunSeconds(10.0);
    // The frame times are added up and the clock moves when a full second is reached, so ten
    // seconds of frames give exactly ten steps.
    EXPECT_EQ(rewards().timer - start, seconds{10});

    // A frozen time scale does not stop it: it counts the player's real time.
    engine::Time::SetTimeScale(0.0f);
    harness.RunSeconds(3.0);
    // The time scale is global, so it is put back before the remaining steps and later tests.
    engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(rewards().timer - start, seconds{13});

    harness.engine().SendApplicationPause(true);
    harness.RunSeconds(30.0);
    // The 30 seconds spent paused are not counted, not even after the resume.
    EXPECT_EQ(rewards().timer - start, seconds{13});
    harness.engine().SendApplicationPause(false);

    // A long frame adds one second at most, and drops what it had beyond it.
    harness.engine().Tick(90.0);
    // The frame of 90 seconds counts as one: 13 + 1 = 14. Time away from the game is made up for
    // by reading the device clock at a new start, not by the frames.
    EXPECT_EQ(rewards().timer - start, seconds{14});
    now += hours{5};  // the device's clock is read only when the instance starts
    harness.RunSeconds(1.0);
    // Moving the device clock by five hours changes nothing for the running instance, which goes
    // from 14 to 15 seconds.
    EXPECT_EQ(rewards().timer - start, seconds{15});
}

TEST_F(DailyRewardsTest, AskingForADayThatIsNotAvailablePaysNothingAndStoresNothing) {
    LoadGame();
    std::vector<std::int32_t> alreadyClaimed;
    rewards().onPrizeAlreadyClaimed.Add([&](std::int32_t day) { alreadyClaimed.push_back(day); });
    const std::int32_t before = Coins();
    // Only day 1 is available. Days 2 and 7 are still to come, and 8 and -1 are outside the cycle;
    // none of them has been claimed, so the listener is not called.
    for (const std::int32_t day : {2, 7, 8, -1}) rewards().ClaimPrize(day);
    EXPECT_EQ(Coins(), before);
    EXPECT_FALSE(Prefs::HasKey("LastReward"));
    EXPECT_FALSE(Prefs::HasKey("LastRewardTime"));
    EXPECT_TRUE(alreadyClaimed.empty());

    StoreClaim(4, Before(hours{30}));
    // The scene is already running, so the claim just stored has to be read explicitly. Day 4 was
    // claimed 30 hours ago, which makes day 5 the available one.
    rewards().CheckRewards();
    for (const std::int32_t day : {4, 6}) rewards().ClaimPrize(day);
    EXPECT_EQ(Coins(), before);
    EXPECT_EQ(Prefs::GetInt("LastReward"), 4);
    // Day 4 is reported because it is the last claimed day, while day 6, which lies ahead, is
    // refused without a call.
    EXPECT_EQ(alreadyClaimed, std::vector<std::int32_t>{4});
}

// With a day stored but no time, day 1 is both available and, being below the stored 3, claimed.
// The sprite follows the claimed state, but the Claim button and the payment follow the available
// one, and the claim then stores day 1 in place of 3.
TEST_F(DailyRewardsTest, ADayBothAvailableAndClaimedShowsTheClaimedLookAndTheClaimStillPays) {
    Prefs::SetInt("LastReward", 3);  // no claim time: day 1 is offered, whatever the day says
    LoadGame();
    OpenScreen();
    EXPECT_EQ(Looks(),
              (std::vector<std::string>{"claimed", "claimed", "claimed", "locked", "locked", "locked", "locked"}));
    // The coin panel follows the available state too: it is shown on day 1 and hidden on the
    // locked day 4.
    EXPECT_TRUE(Cells()[0]->CoinPanel->activeSelf());
    EXPECT_FALSE(Cells()[3]->CoinPanel->activeSelf());
    EXPECT_TRUE(Shown(std::string(kScreen) + "/Claim"));
    const std::int32_t before = Coins();
    Press("Claim");
    EXPECT_EQ(Coins(), before + rewards().rewards.at(0));
    EXPECT_EQ(Prefs::GetInt("LastReward"), 1);
}

TEST_F(DailyRewardsTest, OpeningTheScreenAgainAndAgainStillPopsUpAndSoundsOnceAClaim) {
    LoadGame();
    // Three rounds of opening and closing, then a fourth opening before the claim. Handlers for a
    // claim must not pile up with the openings, or the two clips would be played several times.
    for (int i = 0; i < 3; ++i) {
        OpenScreen();
        harness.Click(std::string(kScreen) + "/Close");
        harness.RunFrames(1);
    }
    OpenScreen();
    Press("Claim");
    EXPECT_EQ(Plays("audio/dailyreward"), 1);
    EXPECT_EQ(Plays("audio/win"), 1);
}

TEST_F(DailyRewardsTest, TheResetControlForgetsEveryClaim) {
    StoreClaim(5, Before(hours{2}));
    LoadGame();
    OpenScreen();
    EXPECT_EQ(rewards().availableReward, 0);
    // Both settings are removed and the state in memory goes back to the start: the time becomes
    // the minimum value and day 1 is offered at once, although the last claim was only two hours
    // old.
    Press("TestControls/Reset");
    EXPECT_FALSE(Prefs::HasKey("LastReward"));
    EXPECT_FALSE(Prefs::HasKey("LastRewardTime"));
    EXPECT_EQ(rewards().lastRewardTime, DateTime::MinValue());
    EXPECT_EQ(rewards().availableReward, 1);
    EXPECT_EQ(Look(1), "available+pulse");
    EXPECT_TRUE(Shown(std::string(kScreen) + "/Claim"));
}

}  // namespace
}  // namespace zen::test
