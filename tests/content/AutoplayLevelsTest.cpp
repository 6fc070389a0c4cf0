// Every shipped level can be won without a continue: the autoplay bot plays each template of the
// level scene through the pointer, a quarter of them per case so that the cases run side by side.
// The table of each quarter is printed for the record (level, time, coins, score, crashes and the
// share of the course with at most one open lane).
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <utility>

#include "game_flow/GameManager.h"
#include "platform/engine/Prefs.h"
#include "tests/support/Harness.h"
#include "tools/autoplay/Autoplay.h"

namespace zen::test {
namespace {

constexpr int kQuarters = 4;
// Game time allowed per level, far beyond what the longest takes at the camera's pace.
constexpr double kSecondsPerLevel = 240.0;

class AutoplayLevelsTest : public ::testing::TestWithParam<int> {};

TEST_P(AutoplayLevelsTest, TheBotWinsEveryLevelWithoutAContinue) {
    Harness harness{ContentSource::Real};
    harness.LoadScene("Game");
    ASSERT_NE(GameManager::instance.get(), nullptr);
    const int maxLevel = GameManager::instance->maxLevel;
    const int size = (maxLevel + kQuarters - 1) / kQuarters;
    const int first = GetParam() * size + 1;
    const int last = std::min(maxLevel, first + size - 1);
    if (first > last) GTEST_SKIP() << "the scene has only " << maxLevel << " levels";

    autoplay::Autoplay bot(last);
    engine::Prefs::SetInt("LastLevel", first);
    harness.LoadScene("Game");
    harness.engine().SetInputSource(&bot);
    const bool finished = harness.RunUntil([&] { return bot.finished(); }, kSecondsPerLevel * (last - first + 1));
    std::cout << autoplay::FormatTable(bot.results());
    ASSERT_TRUE(finished) << "the bot did not get through levels " << first << "-" << last;

    ASSERT_EQ(bot.results().size(), std::size_t(last - first + 1));
    for (const autoplay::LevelResult& result : bot.results()) {
        EXPECT_TRUE(result.won && result.crashes == 0)
            << "level " << result.level << ": " << (result.won ? "won" : "not won") << " after " << result.crashes
            << " crashes";
    }
    EXPECT_EQ(harness.Errors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Levels, AutoplayLevelsTest, ::testing::Range(0, kQuarters),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return "Quarter" + std::to_string(param.param + 1);
                         });

}  // namespace
}  // namespace zen::test
