// The endless-mode variant of the level scene: the controller wakes only after the level generator
// has prepared the scene, plays in endless mode, and a win there does not count as a win streak.
#include <gtest/gtest.h>

#include "ball_course/LevelGenerator.h"
#include "game_flow/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "tests/support/Harness.h"

namespace zen::test {
namespace {

using engine::Prefs;

TEST(EndlessSceneTest, TheControllerStartsAfterTheGeneratorAndAWinKeepsTheStreak) {
    Harness harness(ContentSource::Real);
    Prefs::SetInt("LastLevel", 3);
    Prefs::SetInt("ContinueLevelCount", 2);
    harness.LoadScene("Endless");
    harness.RunFrames(2);
    ASSERT_TRUE(GameManager::instance);
    GameManager& game = *GameManager::instance;
    EXPECT_TRUE(game.isInfinit);
    EXPECT_EQ(game.levelID, 3);
    EXPECT_NE(engine::GameObject::Find("Level"), nullptr) << "the generator ran before the controller woke";
    EXPECT_EQ(engine::GameObject::Find("LevelGenerator")->GetComponent<LevelGenerator>()->levelLength, 14);

    game.PlayerWin();
    harness.RunSeconds(2.0);
    EXPECT_EQ(Prefs::GetInt("LastLevel"), 4);
    EXPECT_EQ(Prefs::GetInt("ContinueLevelCount"), 2);
    EXPECT_TRUE(harness.Errors().empty()) << harness.Errors().front();
}

}  // namespace
}  // namespace zen::test
