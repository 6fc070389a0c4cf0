/*
 * Drives the skin shop through the loaded level scene and checks what a player would see and keep.
 * A test writes the save file and the Skin setting, loads the game so that both are picked up,
 * then buys or selects through the shop. Results are read from the slot labels, the coins, the
 * owned list, the stored setting and the click sounds.
 */
#include <gtest/gtest.h>

#include "platform/audio/SilentAudio.h"
#include "platform/engine/Prefs.h"
#include "platform/ui/Image.h"
#include "tests/game_flow/LevelFixture.h"

namespace zen::test {
namespace {

using engine::Prefs;

// Skin prices in the fixture: 0, 100, 200, 300, 400, 500.
class SkinsChangerTest : public LevelFixture {
protected:
    // The save file and the setting must be in place before LoadGame, since the owned skins, the
    // coins and the applied skin are taken from them as the scene starts.
    void Start(std::vector<std::int32_t> owned, std::int32_t skin, std::int32_t coins) {
        WritePlain(harness.dataPath() / "PlayerData.dat", PlayerData{0, coins, std::move(owned)}.Encode());
        Prefs::SetInt("Skin", skin);
        LoadGame();
    }
    // Joins the labels of the six slots with single spaces, so one string comparison covers the
    // whole shop.
    [[nodiscard]] std::string Looks() {
        std::string looks;
        for (int slot = 0; slot < 6; ++slot) looks += (slot ? " " : "") + SkinLook(slot);
        return looks;
    }
    // Counts the clicks in the recorded plays so far, so callers take the count before an action
    // and compare with it afterwards.
    [[nodiscard]] int Clicks() {
        int clicks = 0;
        for (const auto& play : harness.modules().silentAudio()->plays()) clicks += play.clip == "audio/click";
        return clicks;
    }
};

TEST_F(SkinsChangerTest, AFreshInstallAppliesSkinZeroAndMarksItCurrent) {
    LoadGame();
    // The fallback of -1 tells a stored 0 from a missing key, so this proves the start wrote the
    // setting.
    EXPECT_EQ(Prefs::GetInt("Skin", -1), 0);
    EXPECT_EQ(Looks(), "Current Buy Buy Buy Buy Buy");
    EXPECT_EQ(Object("Ball/PowerUps").children().at(0)->name, "Effect0(Clone)");
    EXPECT_EQ(Text("Canvas/ShopPanel/Slot4/Price"), "400");
    EXPECT_EQ(Object("Canvas/ShopPanel/Slot2/Picture").GetComponent<ui::Image>()->sprite,
              game().playerSkins[2].matSprite);
}

TEST_F(SkinsChangerTest, AStoredSkinIsAppliedAndTheOwnedOnesOfferSelection) {
    Start({0, 3}, 3, 0);
    EXPECT_EQ(game().scoreMultiplier, 2);
    EXPECT_EQ(Looks(), "Select Buy Buy Current Buy Buy");
}

// Index 9 lies past the six skins. No effect is attached and the ability stays None, while the
// owned skins 0 and 1 can still be selected.
TEST_F(SkinsChangerTest, AStoredSkinOutsideTheTableAppliesNoSkinAndMarksNoneCurrent) {
    Start({0, 1}, 9, 0);
    EXPECT_TRUE(Object("Ball/PowerUps").children().empty());
    EXPECT_EQ(player().playerAbility, Abilties::None);
    EXPECT_EQ(Looks(), "Select Select Buy Buy Buy Buy");
}

// The coins must exceed the price, not merely equal it: 100 coins do not buy the skin priced 100,
// while 101 do and leave 1. By the same rule the skin priced 0 needs at least 1 coin and then
// costs nothing.
TEST_F(SkinsChangerTest, ASkinSellsOnlyForMoreCoinsThanItsPrice) {
    struct Case {
        std::int32_t skin, coins;
        bool sold;
    };
    for (const Case c : {Case{1, 100, false}, Case{1, 101, true}, Case{0, 0, false}, Case{0, 1, true}}) {
        harness.Restart();
        // Skin 2 is owned and applied in each case, so a refused sale shows as Skin still 2 and
        // one owned skin.
        Start({2}, 2, c.coins);
        const int clicks = Clicks();
        shop().SkinSelect(c.skin);
        const std::int32_t price = game().playerSkins[std::size_t(c.skin)].coins;
        EXPECT_EQ(game().coins, c.sold ? c.coins - price : c.coins) << c.skin << " for " << c.coins;
        EXPECT_EQ(Prefs::GetInt("Skin"), c.sold ? c.skin : 2) << c.skin << " for " << c.coins;
        EXPECT_EQ(game().playerSkinBoughtIDs.size(), c.sold ? 2u : 1u) << c.skin << " for " << c.coins;
        // The click sounds whether or not the sale goes through.
        EXPECT_EQ(Clicks(), clicks + 1) << c.skin << " for " << c.coins;
    }
}

// A purchase applies the new skin and stores it, yet the labels show Select for the owned slots;
// the label Current comes from selecting. The new id is appended, giving 1, 5, 3 in order of
// purchase, and 1000 - 300 leaves 700 coins in the save file.
TEST_F(SkinsChangerTest, BuyingSkinThreeBesideOneAndFiveShowsThemAllOwnedAndNoneCurrent) {
    Start({1, 5}, 1, 1000);
    shop().SkinSelect(3);
    EXPECT_EQ(Looks(), "Buy Select Buy Select Buy Select");
    EXPECT_EQ(Prefs::GetInt("Skin"), 3);
    EXPECT_EQ(game().playerSkinBoughtIDs, (std::vector<std::int32_t>{1, 5, 3}));
    const PlayerData saved = PlayerData::Decode(harness.ReadDataFile("PlayerData.dat"));
    EXPECT_EQ(saved.playerSkinBoughtIDs, (std::vector<std::int32_t>{1, 5, 3}));
    EXPECT_EQ(saved.coins, 700);
    EXPECT_EQ(game().scoreMultiplier, 2);
}

TEST_F(SkinsChangerTest, SelectingAnOwnedSkinMakesItCurrentInPlaceOfTheLastOne) {
    Start({0, 3, 5}, 3, 0);
    const int clicks = Clicks();
    shop().CurrentSkinSelect(5);
    EXPECT_EQ(Looks(), "Select Buy Buy Select Buy Current");
    EXPECT_EQ(Prefs::GetInt("Skin"), 5);
    EXPECT_EQ(player().playerAbility, Abilties::coinMagnet);
    EXPECT_EQ(Clicks(), clicks + 1);
}

}  // namespace
}  // namespace zen::test
