// The bot on the shipped level scene: it starts the run with a tap, steers the first level to its
// finish through the pointer and quits; a ball that cannot pass anything is given up after its
// crashes and the next level is played.
#include <gtest/gtest.h>

#include <string>

#include "game_flow/GameManager.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "tests/support/Harness.h"
#include "tools/autoplay/Autoplay.h"

namespace zen::test {
namespace {

using autoplay::Autoplay;
using engine::Prefs;

class AutoplayTest : public ::testing::Test {
protected:
    void Play(int first, Autoplay& bot) {
        Prefs::SetInt("LastLevel", first);
        harness.LoadScene("Game");
        harness.engine().SetInputSource(&bot);
    }

    Harness harness{ContentSource::Real};
};

TEST_F(AutoplayTest, WinsTheFirstLevelWithThePointerAndQuits) {
    Autoplay bot(1);
    Play(1, bot);
    ASSERT_TRUE(harness.RunUntil([&] { return bot.finished(); }, 120.0));
    ASSERT_EQ(bot.results().size(), 1u);
    const autoplay::LevelResult& result = bot.results()[0];
    EXPECT_EQ(result.level, 1);
    EXPECT_TRUE(result.won);
    EXPECT_EQ(result.crashes, 0);
    EXPECT_GT(result.seconds, 10.0);
    EXPECT_GT(result.coins, 0) << "the line should pick up coins";
    EXPECT_GT(result.score, 0) << "and pass through walls of the ball's colour";
    EXPECT_EQ(Prefs::GetInt("LastLevel"), 2);
    EXPECT_TRUE(harness.engine().quitRequested());
    EXPECT_EQ(harness.Errors(), std::vector<std::string>{});
}

TEST_F(AutoplayTest, GivesALevelUpAfterItsCrashesAndPlaysTheNext) {
    const auto purple = std::dynamic_pointer_cast<render::Material>(
        harness.engine().resources().LoadAsset(typeid(render::Material), "materials/Purple"));
    ASSERT_NE(purple, nullptr);
    Autoplay bot(2);
    Play(1, bot);
    // On level 1 the ball is made a colour no wall has, so every row is deadly.
    const bool done = harness.RunUntil([&] {
        if (GameManager::instance && Prefs::GetInt("LastLevel") == 1) GameManager::instance->playerMat = purple;
        return bot.finished();
    }, 400.0);
    ASSERT_TRUE(done);
    ASSERT_EQ(bot.results().size(), 2u);
    EXPECT_EQ(bot.results()[0].level, 1);
    EXPECT_FALSE(bot.results()[0].won);
    EXPECT_EQ(bot.results()[0].crashes, Autoplay::kMaxCrashes);
    EXPECT_EQ(bot.results()[1].level, 2);
    EXPECT_TRUE(bot.results()[1].won);
    EXPECT_EQ(bot.results()[1].crashes, 0);
}

}  // namespace
}  // namespace zen::test
