/*
 * Runs the skin shop on top of GameManager, which must exist before these methods run, and the
 * "Skin" preference, which holds the current skin's id. SetBallAtStart() fills pictures and prices
 * and applies the stored choice; buttons then reach SkinSelect() to buy or CurrentSkinSelect() to
 * switch. Each path first resets the looks of all buttons and then overrides a single one.
 */
#include "meta/SkinsChanger.h"

#include <algorithm>
#include <string>

#include "game_flow/GameManager.h"
#include "meta/Achievements.h"
#include "meta/AudioManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "services/FacebookLogin.h"
#include "services/GameAnalytics.h"

namespace zen {

using engine::Prefs;

namespace {

constexpr std::int32_t kSkinCount = 6;

void ClickSound() {
    if (AudioManager::instance) AudioManager::instance->ClickSound();
}

}  // namespace

void SkinsChanger::Fields(engine::FieldVisitor& v) {
    v.Field("playerMatImages", playerMatImages);
    v.Field("playerCoinText", playerCoinText);
    v.Field("buttonParent", buttonParent);
}

void SkinsChanger::Operations(engine::OperationVisitor& v) {
    v.Operation("SkinSelect", [this](std::int32_t id) { SkinSelect(id); });
    v.Operation("CurrentSkinSelect", [this](std::int32_t id) { CurrentSkinSelect(id); });
}

void SkinsChanger::ShowLook(std::size_t button, Look look) {
    // Callers pass ids unchecked against the panel, so an id without a button is ignored here.
    if (button >= buttonParent.size() || !buttonParent[button]) return;
    engine::Transform& looks = buttonParent[button]->transform();
    // The first three children are the looks, in the order of the Look values: Current (1) shows
    // child 1 and hides 0 and 2. Further children keep their state.
    for (std::size_t child = 0; child < std::min<std::size_t>(3, looks.childCount()); ++child)
        looks.GetChild(child).gameObject().SetActive(child == std::size_t(look));
}

void SkinsChanger::ShowBoughtLooks() {
    const std::vector<std::int32_t>& bought = GameManager::instance->playerSkinBoughtIDs;
    for (std::size_t i = 0; i < buttonParent.size(); ++i)
        ShowLook(i,
                 std::find(bought.begin(), bought.end(), std::int32_t(i)) != bought.end() ? Look::Owned : Look::Price);
}

void SkinsChanger::SetBallAtStart() {
    GameManager& game = *GameManager::instance;
    for (std::size_t i = 0; i < playerMatImages.size() && i < game.playerSkins.size(); ++i) {
        if (playerMatImages[i]) playerMatImages[i]->sprite = game.playerSkins[i].matSprite;
        if (i < playerCoinText.size() && playerCoinText[i])
            playerCoinText[i]->text = std::to_string(game.playerSkins[i].coins);
    }
    if (Prefs::HasKey("Skin")) {
        const std::int32_t skin = Prefs::GetInt("Skin");
        // Only ids 0 to 5 are applied; a stored 6 leaves the ball as it was.
        if (skin >= 0 && skin < kSkinCount) game.SetPlayerSkin(skin);
        ShowBoughtLooks();
    } else {
        game.SetPlayerSkin(0);
        Prefs::SetInt("Skin", 0);
        for (std::size_t i = 0; i < buttonParent.size(); ++i) ShowLook(i, Look::Price);
    }
    const std::int32_t current = Prefs::GetInt("Skin");
    // Comes last because the passes above set every button to Owned or Price. The sign test
    // precedes the cast, which would turn -1 into a huge index.
    if (current >= 0) ShowLook(std::size_t(current), Look::Current);
}

void SkinsChanger::SkinSelect(std::int32_t id) {
    GameManager& game = *GameManager::instance;
    if (id < 0 || std::size_t(id) >= game.playerSkins.size()) {
        engine::Debug::LogError("SkinsChanger: no skin " + std::to_string(id) + " in the skin table");
    } else if (const std::int32_t price = game.playerSkins[std::size_t(id)].coins; price < game.GetPlayerCoin()) {
        ShowBoughtLooks();
        game.ReduceCoins(price);
        game.SetPlayerSkin(id);
        Prefs::SetInt("Skin", id);
        game.SaveSkinID(id);
        GameAnalytics::SpendVirtualCurrency("Skin " + std::to_string(id), 1, "diamonds", price);
        if (auto* achievements = game.GetComponent<Achievements>()) achievements->SkinAchievement();
        // The looks were rebuilt before SaveSkinID(), so the new skin's button is set separately
        // here.
        ShowLook(std::size_t(id), Look::Owned);
    }
    // Reached on every path, so a refused purchase or unknown id clicks too.
    ClickSound();
}

void SkinsChanger::CurrentSkinSelect(std::int32_t id) {
    ClickSound();
    GameManager& game = *GameManager::instance;
    game.SetPlayerSkin(id);
    Prefs::SetInt("Skin", id);
    if (FacebookLogin::Instance) FacebookLogin::Instance->SaveSelectingBallToServer();
    ShowBoughtLooks();
    if (id >= 0) ShowLook(std::size_t(id), Look::Current);
}

}  // namespace zen
