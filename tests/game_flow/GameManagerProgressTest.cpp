/*
 * Follows score, coins, owned skins and achievement counters between the running scene, its
 * labels, the progress file and Prefs. Tests prepare the file and Prefs before LoadGame, act
 * through the game manager, then compare memory, labels and the decoded file. Coins are written as
 * soon as they change, while the score reaches the file only at a win. Restart keeps both the file
 * and Prefs, so loops set their starting values again in each round.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"
#include "platform/ui/Text.h"
#include "tests/game_flow/LevelFixture.h"

namespace zen::test {
namespace {

using engine::Prefs;

// The two ends of the 32-bit range. Signed overflow is undefined in C++, so the sums and
// differences tested here have to stop at these values.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

class GameManagerProgressTest : public LevelFixture {
protected:
    // Reads and decodes the file on each call, so it reports what was really written and not what
    // the scene holds.
    [[nodiscard]] PlayerData Saved() { return PlayerData::Decode(harness.ReadDataFile("PlayerData.dat")); }
    // Has to run before LoadGame, since the record is read while the scene starts.
    void SaveFile(const PlayerData& record) { WritePlain(harness.dataPath() / "PlayerData.dat", record.Encode()); }
    // Call it right after something that requests a reload; it waits for one more load than has
    // happened so far.
    void UntilReloaded() {
        const int loads = harness.engine().sceneLoadCount();
        ASSERT_TRUE(harness.RunUntil([&] { return harness.engine().sceneLoadCount() > loads; }, 15.0));
        harness.RunFrames(1);
    }
};

TEST_F(GameManagerProgressTest, AFirstLaunchShowsTheAuthoredRecordOwnsSkinZeroAndWritesTheFile) {
    WriteScene({.startScore = 5, .startCoins = 50});
    LoadGame();
    EXPECT_TRUE(harness.log().Contains("file not exist"));
    EXPECT_EQ(Text("Canvas/ScoreText"), "Score : 5");
    // The four labels show the same balance, so they have to agree.
    for (const char* label : {"Canvas/CoinText", "Canvas/ShopCoins", "Canvas/ShopPlayerCoins", "Canvas/CoinsLose"})
        EXPECT_EQ(Text(label), "50") << label;
    // Without a skin list, start-up grants skin 0 and saves at once, which is why the file can be
    // read below with no explicit save.
    EXPECT_EQ(game().playerSkinBoughtIDs, std::vector<std::int32_t>{0});
    const PlayerData saved = Saved();
    EXPECT_EQ(saved.coins, 50);
    EXPECT_EQ(saved.playerSkinBoughtIDs, std::vector<std::int32_t>{0});
}

TEST_F(GameManagerProgressTest, ThreeDoubledCoinsAddSixToTheBalanceTheCounterAndTheFile) {
    Prefs::SetInt("Skin", 2);
    Prefs::SetInt("AchievementCoin", 10);
    WriteScene({.startCoins = 4});
    LoadGame();
    // The multiplier is 2 with this skin, so three coins add 6: the balance goes from 4 to 10 and
    // the achievement counter from 10 to 16.
    for (int coin = 0; coin < 3; ++coin) game().AddCoin(game().coinMultiplier);
    EXPECT_EQ(game().coins, 10);
    EXPECT_EQ(Prefs::GetInt("AchievementCoin"), 16);
    EXPECT_EQ(Saved().coins, 10);
    EXPECT_EQ(Text("Canvas/CoinText"), "10");
}

TEST_F(GameManagerProgressTest, CountsNearTheLimitsSaturateInTheSceneTheCounterAndTheFile) {
    struct Case {
        const char* what;
        std::int32_t coins, achievementCoin;
        std::function<void(GameManager&)> change;
        std::int32_t coinsAfter, achievementCoinAfter;
    };
    // The last case has a price whose negation does not fit in 32 bits: 7 - (-2147483648) =
    // 2147483655, which is past the maximum and stops at 2147483647. AddCoin moves the achievement
    // counter too, even downwards, while ReduceCoins leaves it alone.
    const Case cases[] = {
        {"one coin at the top", kMax, kMax - 1, [](GameManager& g) { g.AddCoin(1); }, kMax, kMax},
        {"a reward past the top", kMax - 10, 5, [](GameManager& g) { g.AddCoin(kMax); }, kMax, kMax},
        {"a doubled coin one below", kMax - 1, 0, [](GameManager& g) { g.AddCoin(2); }, kMax, 2},
        {"a negative reward at the bottom", kMin + 1, kMin + 1, [](GameManager& g) { g.AddCoin(-5); }, kMin, kMin},
        {"a price at the bottom", kMin + 1, 0, [](GameManager& g) { g.ReduceCoins(kMax); }, kMin, 0},
        {"a negative price at the top", kMax - 1, 0, [](GameManager& g) { g.ReduceCoins(-5); }, kMax, 0},
        {"the smallest price", 7, 0, [](GameManager& g) { g.ReduceCoins(kMin); }, kMax, 0},
    };
    for (const Case& c : cases) {
        harness.Restart();
        SaveFile(PlayerData{0, c.coins, std::vector<std::int32_t>{0}});
        Prefs::SetInt("AchievementCoin", c.achievementCoin);
        LoadGame();
        c.change(game());
        EXPECT_EQ(game().coins, c.coinsAfter) << c.what;
        EXPECT_EQ(Saved().coins, c.coinsAfter) << c.what;
        EXPECT_EQ(Text("Canvas/CoinText"), std::to_string(c.coinsAfter)) << c.what;
        EXPECT_EQ(Prefs::GetInt("AchievementCoin"), c.achievementCoinAfter) << c.what;
    }

    harness.Restart();
    // Starts one below the top, so the first point reaches the maximum and the other two must not
    // wrap round.
    SaveFile(PlayerData{kMax - 1, 0, std::vector<std::int32_t>{0}});
    LoadGame();
    game().StartGame();
    for (int point = 0; point < 3; ++point) game().AddScore(1);
    EXPECT_EQ(Text("Canvas/ScoreText"), "Score : 2147483647");
    game().PlayerWin();
    EXPECT_EQ(Saved().score, kMax);
    EXPECT_EQ(Prefs::GetInt("AchievementScore"), kMax);
}

TEST_F(GameManagerProgressTest, TheScoreReachesTheRecordOnlyAtAWinWhileCoinsAreKeptEitherWay) {
    // The loss runs first because Prefs survive Restart: an AchievementScore stored by a win would
    // spoil the 0 expected after a loss.
    for (const bool win : {false, true}) {
        harness.Restart();
        WritePlain(harness.dataPath() / "PlayerData.dat", PlayerData{120, 0, {}}.Encode());
        LoadGame();
        game().StartGame();
        game().AddScore(15);
        game().AddCoin(3);
        EXPECT_EQ(Text("Canvas/ScoreText"), "Score : 135");
        if (win) {
            game().PlayerWin();
        } else {
            Crash();
            harness.RunSeconds(1.5);
            game().NoThanksClick();
        }
        UntilReloaded();
        // The label showed 120 + 15 = 135 in both rounds before the reload. After a loss it falls
        // back to the saved 120, yet the 3 coins remain.
        EXPECT_EQ(Text("Canvas/ScoreText"), win ? "Score : 135" : "Score : 120") << win;
        EXPECT_EQ(game().coins, 3) << win;
        EXPECT_EQ(Saved().score, win ? 135 : 120) << win;
        EXPECT_EQ(Prefs::GetInt("AchievementScore"), win ? 135 : 0) << win;
    }
}

TEST_F(GameManagerProgressTest, ABoughtSkinIsListedEveryTimeItIsSaved) {
    LoadGame();
    game().SaveSkinID(3);
    // Saving the same skin again appends it again; duplicates are not filtered out.
    game().SaveSkinID(3);
    EXPECT_EQ(game().playerSkinBoughtIDs, (std::vector<std::int32_t>{0, 3, 3}));
    EXPECT_EQ(Saved().playerSkinBoughtIDs, (std::vector<std::int32_t>{0, 3, 3}));
}

TEST_F(GameManagerProgressTest, AResetEmptiesTheRecordAndTheNextStartKeepsTheListEmpty) {
    SaveFile(PlayerData{80, 40, std::vector<std::int32_t>{0, 2}});
    Prefs::SetInt("LastLevel", 9);
    Prefs::SetInt("Skin", 2);
    LoadGame();
    game().ResetData();
    const PlayerData saved = Saved();
    EXPECT_EQ(saved.score, 0);
    EXPECT_EQ(saved.coins, 0);
    // The saved list has a value but no entries. That differs from a missing list, so the next
    // start does not grant skin 0 as it does on a first launch.
    EXPECT_EQ(saved.playerSkinBoughtIDs, std::vector<std::int32_t>{});
    EXPECT_EQ(Prefs::GetInt("LastLevel"), 1);
    EXPECT_EQ(Prefs::GetInt("Skin"), 0);
    EXPECT_EQ(game().coins, 40);  // the caller reloads the scene next

    game().ReloadScene();
    UntilReloaded();
    EXPECT_EQ(game().playerSkinBoughtIDs, std::vector<std::int32_t>{});
    EXPECT_EQ(Text("Canvas/CoinText"), "0");
    EXPECT_EQ(game().levelID, 1);
}

TEST_F(GameManagerProgressTest, AResetWithNoOwnedSkinsStillZeroesTheRecord) {
    // Starts from an empty list to show that the reset does not depend on there being skins to
    // remove.
    SaveFile(PlayerData{80, 40, std::vector<std::int32_t>{}});
    LoadGame();
    game().ResetData();
    EXPECT_EQ(Saved().playerSkinBoughtIDs, std::vector<std::int32_t>{});
    EXPECT_EQ(Saved().coins, 0);
}

TEST_F(GameManagerProgressTest, TextPunchesEndAtScaleOneInTheScoreTextsStartColour) {
    LoadGame();
    const engine::Color start = Object("Canvas/ScoreText").GetComponent<ui::Text>()->color();
    ASSERT_EQ(game().startColorText, start);
    game().AddScore(1);
    // The frames in between put the two punches at different stages, so each must finish on its
    // own.
    harness.RunFrames(3);
    game().AddCoin(1);
    EXPECT_EQ(Object("Canvas/ScoreText").GetComponent<ui::Text>()->color(), engine::Color(1.0f));
    EXPECT_EQ(Object("Canvas/CoinText").GetComponent<ui::Text>()->color(), engine::Color(1.0f));
    harness.RunFrames(2);
    game().AddCoin(1);  // restarts the coin punch only
    harness.RunSeconds(0.3);
    for (const char* label : {"Canvas/ScoreText", "Canvas/CoinText"}) {
        // The punch ends with a z scale of 0, not 1.
        EXPECT_EQ(Object(label).transform().localScale(), engine::Vector3(1.0f, 1.0f, 0.0f)) << label;
        // Both labels are compared with the start colour of the score text, so the coin text takes
        // that colour too.
        EXPECT_EQ(Object(label).GetComponent<ui::Text>()->color(), start) << label;
    }
}

}  // namespace
}  // namespace zen::test
