// The daily rewards as a player reaches them: the built game, a fresh data folder, a script of clicks
// that opens the daily-rewards screen and claims day 1, and the progress file it leaves.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/DateTime.h"
#include "tests/support/Harness.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ZentrovaProcess.h"

namespace zen::test {
namespace {

constexpr const char* kClaimDayOne =
    R"({"t": 0.5, "type": "click", "path": "Canvas/PreGamePanel/DailyRewards"}
{"t": 1.5, "type": "click", "path": "Canvas/DailyRewardsPanel/Claim"}
)";

/// Runs the level scene headless for three seconds on the data folder `data` with the script `script`.
void Play(const TempFolder& work, const std::string& data, const std::string& script) {
    const Outcome outcome = RunZentrova("",
                                        {"--headless", "--scene", "Game", "--seconds", "3", "--input",
                                         "<folder>/" + script, "--data-dir", "<folder>/" + data},
                                        work);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
}

/// The coins of the progress file in `data`, as --print-progress shows them.
int PrintedCoins(const TempFolder& work, const std::string& data) {
    const Outcome outcome = RunZentrova("", {"--data-dir", "<folder>/" + data, "--print-progress"}, work);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    const nlohmann::json progress = nlohmann::json::parse(outcome.out, nullptr, false);
    return progress.is_object() && progress["coins"].is_number_integer() ? progress["coins"].get<int>() : -1;
}

/// What the level scene pays on day 1.
int DayOneReward() {
    std::ifstream file(Harness::GameContentPath() / "scenes" / "Game.json");
    const nlohmann::json scene = nlohmann::json::parse(file, nullptr, false);
    for (const auto& object : scene["objects"])
        for (const auto& component : object.value("components", nlohmann::json::array()))
            if (component["type"] == "DailyRewards") return component["rewards"][0].get<int>();
    ADD_FAILURE() << "the level scene has no DailyRewards";
    return 0;
}

TEST(DailyRewardsRunTest, AScriptedClaimOfDayOnePaysItsCoinsAndASecondRunAtOnceCannotClaimAgain) {
    TempFolder work("daily-rewards");
    work.Write("claim.jsonl", kClaimDayOne);
    work.Write("look.jsonl", R"({"t": 0.5, "type": "click", "path": "Canvas/PreGamePanel/DailyRewards"})"
                             "\n");
    Play(work, "looked", "look.jsonl");
    const int unclaimed = PrintedCoins(work, "looked");
    ASSERT_GE(unclaimed, 0);

    Play(work, "data", "claim.jsonl");
    const int claimed = PrintedCoins(work, "data");
    EXPECT_EQ(claimed, unclaimed + DayOneReward());
    const nlohmann::json prefs = nlohmann::json::parse(work.Read("data/prefs.json"), nullptr, false);
    EXPECT_EQ(prefs.value("LastReward", 0), 1);
    EXPECT_TRUE(engine::DateTime::ParseRoundTrip(prefs.value("LastRewardTime", ""))) << prefs;

    // At once again: the screen shows the countdown, and the claim control is not there to press.
    Play(work, "data", "claim.jsonl");
    EXPECT_EQ(PrintedCoins(work, "data"), claimed);
    EXPECT_NE(work.Read("data/zentrova.log").find("input: no clickable control at 'Canvas/DailyRewardsPanel/Claim'"),
              std::string::npos);
    const nlohmann::json later = nlohmann::json::parse(work.Read("data/prefs.json"), nullptr, false);
    EXPECT_EQ(later["LastRewardTime"], prefs["LastRewardTime"]);
}

}  // namespace
}  // namespace zen::test
