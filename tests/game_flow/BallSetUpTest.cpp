/*
 * Checks what the ball wears and what its skin does: the start colour of a level, the mesh, effect
 * and ability of each skin slot, and the random track texture. Colour cases write a level and
 * store its number before LoadGame, while skin cases mostly call SetPlayerSkin on a loaded game.
 * Skins are applied one after another to the same ball, so many checks are about what the previous
 * skin must not leave behind.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/engine/Prefs.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "tests/game_flow/LevelFixture.h"

namespace zen::test {
namespace {

using engine::Prefs;

class BallSetUpTest : public LevelFixture {
protected:
    // Lists the effect objects under the ball in child order; instantiated ones carry the
    // "(Clone)" suffix that the expected names include.
    [[nodiscard]] std::vector<std::string> Effects() {
        std::vector<std::string> names;
        for (const auto& child : Object("Ball/PowerUps").children()) names.push_back(child->name);
        return names;
    }
};

struct StartColour {
    const char* name;
    std::int32_t level;
    const char* templateMaterial;  ///< the template's own start colour, or ""
    const char* expected;
};

// Lets a failing case print its name instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const StartColour& colour) { return out << colour.name; }

class StartColourTest : public BallSetUpTest, public ::testing::WithParamInterface<StartColour> {};

TEST_P(StartColourTest, DressesTheBallTheGlowAndTheColourRule) {
    const StartColour colour = GetParam();
    WriteLevel(colour.level, {.startMaterial = colour.templateMaterial});
    Prefs::SetInt("LastLevel", colour.level);
    LoadGame();
    const auto expected = Material(colour.expected);
    // Ball, game fields, glow and trail must all hold the same material object; a copy of equal
    // colour would fail.
    EXPECT_EQ(Object("Ball/Visible").GetComponent<render::MeshRenderer>()->sharedMaterial(), expected);
    EXPECT_EQ(game().playerMat, expected);
    EXPECT_EQ(game().startColor, expected);
    EXPECT_EQ(Object("Neon").GetComponent<render::ParticleSystem>()->material, expected);
    EXPECT_EQ(Object("Ball/TrailParticle").GetComponent<render::ParticleSystem>()->material, expected);
}

// The first two rows pin the change of default between level 30 (Blue) and level 31 (Green). The
// other two show that a template's own colour wins on either side of that boundary.
INSTANTIATE_TEST_SUITE_P(Levels, StartColourTest,
                         ::testing::Values(StartColour{"Level30", 30, "", "Blue"},
                                           StartColour{"Level31", 31, "", "Green"},
                                           StartColour{"Level31OwnColour", 31, "materials/Red", "Red"},
                                           StartColour{"Level5OwnColour", 5, "materials/Yellow", "Yellow"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(BallSetUpTest, EachSkinSlotGivesItsMeshEffectAbilitySpeedAndMultipliers) {
    struct Slot {
        Abilties ability;
        float speed;
        std::int32_t scoreMultiplier, coinMultiplier;
        const char* effect;
    };
    // The array index is the skin id, so the row order matters: id 2 doubles coins, id 3 doubles
    // score, and only id 1 raises the speed from 8 to 9.
    const Slot slots[] = {
        {Abilties::None, 8, 1, 1, "Effect0(Clone)"},           {Abilties::Speed, 9, 1, 1, "Effect1(Clone)"},
        {Abilties::coinMultiplier, 8, 1, 2, "Effect2(Clone)"}, {Abilties::scoreMultiplier, 8, 2, 1, "Effect3(Clone)"},
        {Abilties::armor, 8, 1, 1, "BarrierFX(Clone)"},        {Abilties::coinMagnet, 8, 1, 1, "Effect5(Clone)"}};
    LoadGame();
    // The scene is not reloaded between ids, so each skin must also undo the one before: the coin
    // multiplier of 2 from id 2 has to be back at 1 for id 3.
    for (std::int32_t id = 0; id < 6; ++id) {
        game().SetPlayerSkin(id);
        const Slot& slot = slots[id];
        EXPECT_EQ(player().playerAbility, slot.ability) << id;
        EXPECT_EQ(player().speed, slot.speed) << id;
        EXPECT_EQ(game().scoreMultiplier, slot.scoreMultiplier) << id;
        EXPECT_EQ(game().coinMultiplier, slot.coinMultiplier) << id;
        // Comparing with a list of one name also proves that the previous effect is gone.
        EXPECT_EQ(Effects(), std::vector<std::string>{slot.effect}) << id;
        EXPECT_EQ(Object("Ball/Visible").GetComponent<render::MeshFilter>()->mesh,
                  game().playerSkins[id].playerSkinMesh)
            << id;
    }
}

TEST_F(BallSetUpTest, AnAbilityOutsideTheTableLeavesTheResetValues) {
    LoadGame();
    // Skin 3 sets the score multiplier to 2 first, so the 1 expected below can only come from a
    // reset.
    game().SetPlayerSkin(3);
    game().SetPlayerAbility(7);
    EXPECT_EQ(player().playerAbility, Abilties::None);
    EXPECT_EQ(player().speed, 8.0f);
    EXPECT_EQ(game().scoreMultiplier, 1);
    EXPECT_EQ(game().coinMultiplier, 1);
}

TEST_F(BallSetUpTest, ASkinWithoutASlotIsReportedAndChangesNothing) {
    LoadGame();
    game().SetPlayerSkin(2);
    // The slots run from 0 to 5, so 6 is the first id past the end; skin 2's multiplier and effect
    // must survive the rejected call.
    game().SetPlayerSkin(6);
    EXPECT_EQ(Errors().size(), 1u);
    EXPECT_EQ(game().coinMultiplier, 2);
    EXPECT_EQ(Effects(), std::vector<std::string>{"Effect2(Clone)"});
}

TEST_F(BallSetUpTest, ChoosingSkinThreeThenSkinZeroInOneFrameLeavesOnlyTheSlotZeroEffect) {
    LoadGame();
    game().SetPlayerSkin(3);
    game().SetPlayerSkin(0);
    EXPECT_EQ(game().scoreMultiplier, 1);
    // No frame has run since the two calls, so the old effect must leave the children at once. The
    // check after one frame shows that any delayed clean-up does not take the new effect with it.
    EXPECT_EQ(Effects(), std::vector<std::string>{"Effect0(Clone)"});
    harness.RunFrames(1);
    EXPECT_EQ(Effects(), std::vector<std::string>{"Effect0(Clone)"});
}

TEST_F(BallSetUpTest, TheStartResetsTheMultipliersBeforeTheStoredSkinApplies) {
    Prefs::SetInt("Skin", 2);
    WriteScene({});
    LoadGame();
    // If the reset ran after the stored skin was applied, this would be 1.
    EXPECT_EQ(game().coinMultiplier, 2);
    EXPECT_EQ(game().scoreMultiplier, 1);
    EXPECT_EQ(player().life, 1);
}

TEST_F(BallSetUpTest, EveryTrackTextureIsPickedAboutAsOften) {
    LoadGame();
    const auto stone = game().trackMatTextures[0];
    const auto sand = game().trackMatTextures[1];
    // Counts by texture address; stone and sand keep both textures alive, so the addresses stay
    // distinct.
    std::map<const void*, int> picks;
    for (int i = 0; i < 400; ++i) {
        game().SetTextureForTrack();
        ++picks[game().trackMat->mainTexture.get()];
    }
    // This check has to precede the lookups below, because operator[] inserts a missing key and
    // would change the size.
    EXPECT_EQ(picks.size(), 2u);
    // An even choice gives about 200 of 400 with a standard deviation of 10, so a limit of 150
    // lies five deviations away and chance failures are very rare.
    EXPECT_GT(picks[stone.get()], 150);
    EXPECT_GT(picks[sand.get()], 150);

    // With one texture left, index 0 is the only valid pick, which would expose a range fixed at
    // two.
    game().trackMatTextures.resize(1);
    for (int i = 0; i < 20; ++i) {
        game().SetTextureForTrack();
        EXPECT_EQ(game().trackMat->mainTexture, stone);
    }
}

}  // namespace
}  // namespace zen::test
