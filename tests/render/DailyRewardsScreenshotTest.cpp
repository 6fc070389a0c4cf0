// The daily-rewards screen as a player sees it in a real window under Xvfb, reached by an input
// script from the start screen: on a fresh install with day 1 to claim, and just after day 3 was
// claimed. Pictures kept in <build>/screenshots/daily-rewards.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/DateTime.h"
#include "platform/sdk/DeviceClock.h"
#include "tests/render/WindowedChecks.h"
#include "tests/render/XvfbSession.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ZentrovaProcess.h"

namespace zen::test {
namespace {

// The middle of the gradients of the rows' looks (sprites RewardAvailable and RewardClaimed).
constexpr std::array<int, 3> kAvailable{240, 146, 43};
constexpr std::array<int, 3> kClaimed{27, 84, 52};

/// Opens the daily-rewards screen on the data folder `name`, whose prefs.json holds `prefs`, and keeps the last frame.
Screenshot TakeRewardsShot(const std::string& name, const std::string& prefs, const TempFolder& work) {
    const std::string data = "data-" + name;
    std::filesystem::create_directories(work.path() / data);
    std::ofstream(work.path() / data / "prefs.json") << prefs;
    std::ofstream(work.path() / "open.jsonl")
        << R"({"t": 0.5, "type": "click", "path": "Canvas/PreGamePanel/DailyRewards"})"
        << "\n";
    const std::string file = name + ".png";
    const Outcome outcome =
        RunZentrova(kUnderXvfb,
                    {"--scene", "Game", "--seconds", "2.5", "--window", "540x960", "--input", "<folder>/open.jsonl",
                     "--screenshot", "<folder>/" + file, "--data-dir", "<folder>/" + data},
                    work);
    EXPECT_EQ(outcome.status, 0) << name << ": " << outcome.err;
    return {work.path() / file, file};
}

/// The share of the picture's pixels near `rgb`.
double ShareOf(const render::Bitmap& picture, std::array<int, 3> rgb) {
    return ShareNear(picture, PictureArea::Whole(picture), rgb, 20);
}

TEST(DailyRewardsScreenshotTest, DayOneToClaimOnAFreshInstallAndThreeDaysClaimedWithTheCountdown) {
    if (!Installed("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps.sh installs it)";
    TempFolder work("daily-rewards");
    const Screenshot fresh = TakeRewardsShot("day-1-available", "{\"CanShowRateUs\": 1}\n", work);
    const sdk::DeviceClock::Reading now = sdk::DeviceClock::Now();
    const Screenshot claimed = TakeRewardsShot("day-3-claimed",
                                               "{\"CanShowRateUs\": 1, \"LastReward\": 3, \"LastRewardTime\": \"" +
                                                   engine::DateTime(now.utc, now.offset).ToRoundTrip() + "\"}\n",
                                               work);
    const auto pictures = KeepScreenshots("daily-rewards", {fresh, claimed});
    ASSERT_TRUE(pictures);
    // One row in the look of the day to claim, none claimed; then three claimed rows and none to claim
    // (the coins' gold comes near the first look's colour in a few pixels).
    const double available = ShareOf((*pictures)[0], kAvailable);
    EXPECT_GT(available, 0.01);
    EXPECT_LT(ShareOf((*pictures)[0], kClaimed), 0.001);
    EXPECT_GT(ShareOf((*pictures)[1], kClaimed), 3 * available);
    EXPECT_LT(ShareOf((*pictures)[1], kAvailable), available / 5);
    EXPECT_NE(work.Read("data-day-3-claimed/prefs.json").find("\"LastReward\": 3,"), std::string::npos)
        << "only looked at, never claimed";
}

}  // namespace
}  // namespace zen::test
