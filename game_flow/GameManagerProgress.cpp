// Score, coins and owned skins: the scene's copies of the progress record, their texts and saves.
#include <string>

#include "game_flow/Configure.h"
#include "game_flow/GameManager.h"
#include "meta/Achievements.h"
#include "meta/AudioManager.h"
#include "meta/GooglePlayManager.h"
#include "platform/engine/Math.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Tween.h"
#include "services/FacebookLogin.h"

namespace zen {

using engine::Prefs;
using engine::WaitForSeconds;

namespace {

// The rest scale that ScaleText sets before and after a punch, whatever scale the text's object
// had before.
constexpr engine::Vector3 kTextScale{1.0f, 1.0f, 0.0f};
constexpr engine::Color kWhite{1.0f};

}  // namespace

void GameManager::LoadProgressAtStart() {
    Configure& configure = *Configure::instance;
    // This tests for presence, not for content: an empty list counts as present and is loaded as
    // it is, while a list that was never set starts as {0} and goes into the record at once.
    if (configure.playerDat.playerSkinBoughtIDs) {
        configure.SaveBallsBoughDataObjToInt(playerSkinBoughtIDs);
    } else {
        playerSkinBoughtIDs = {0};
        configure.SaveBallsBoughDataIntToObj(playerSkinBoughtIDs);
    }
    score = configure.playerDat.score;
    UpdateScoreText();
    // Must be read before the first ScaleText, which paints its text white; read during a punch,
    // it would keep white as the colour to go back to.
    startColorText = UI.scoreText->color();
    coins = configure.playerDat.coins;
    UpdateCoinText();
}

void GameManager::UpdateScoreText() { UI.scoreText->text = "Score : " + std::to_string(score); }

void GameManager::UpdateCoinText() {
    const std::string text = std::to_string(coins);
    UI.coinText->text = text;
    // These three labels may be unset and are then skipped, while coinText has to be set.
    for (const engine::Ref<ui::Text>& label : {UI.shopCoinsText, UI.playerShopPlayerCoinsText, UI.coinsLoseText})
        if (label) label->text = text;
}

// Changes only the scene's total and its text; the progress record keeps the old score until
// SaveScore runs.
void GameManager::AddScore(std::int32_t x) {
    score = engine::SaturatingAdd(score, x);
    StartRoutine(ScaleText(&UI.scoreText->gameObject()));
    UpdateScoreText();
}

void GameManager::AddCoin(std::int32_t x) {
    coins = engine::SaturatingAdd(coins, x);
    // Counts coins added, and ReduceCoins leaves it alone, so spending does not undo progress:
    // with a balance of 30 and a counter of 190, adding 20 gives 50 and 210, which passes the tier
    // at 200. It must be stored before CoinAchievement, which reads it back from Prefs.
    Prefs::SetInt("AchievementCoin", engine::SaturatingAdd(Prefs::GetInt("AchievementCoin"), x));
    if (auto* achievements = GetComponent<Achievements>()) achievements->CoinAchievement();
    StartRoutine(ScaleText(&UI.coinText->gameObject()));
    SaveCoin();
    UpdateCoinText();
}

void GameManager::ReduceCoins(std::int32_t x) {
    coins = engine::SaturatingSub(coins, x);
    SaveCoin();
    UpdateCoinText();
}

void GameManager::SaveCoin() {
    // SaveData takes no balance of its own, so the record has to hold the new one before it is
    // called.
    Configure::instance->playerDat.coins = coins;
    if (FacebookLogin::Instance) FacebookLogin::Instance->SaveCoinsToServer();
    Configure::instance->SaveData();
}

void GameManager::SaveScore() {
    Configure::instance->playerDat.score = score;
    if (GooglePlayManager::Instance) GooglePlayManager::Instance->SubmitHighScore(score);
    Configure::instance->SaveData();
}

void GameManager::SaveSkinID(std::int32_t x) {
    // There is no test for duplicates, so an id already in the list is added a second time.
    playerSkinBoughtIDs.push_back(x);
    Configure::instance->SaveBallsBoughDataIntToObj(playerSkinBoughtIDs);
    if (FacebookLogin::Instance) FacebookLogin::Instance->SaveNewBoughtBallToServer();
    Configure::instance->SaveData();
}

// Resets the record and the two settings but not the scene's own score, coins and skin list. Those
// keep their values until LoadProgressAtStart copies the record again, and a SaveCoin or SaveScore
// before that would write the old number back.
void GameManager::ResetData() {
    PlayerData& record = Configure::instance->playerDat;
    if (record.playerSkinBoughtIDs) record.playerSkinBoughtIDs->clear();
    record.score = 0;
    record.coins = 0;
    Configure::instance->SaveData();
    Prefs::SetInt("LastLevel", 1);
    Prefs::SetInt("Skin", 0);
}

engine::Routine GameManager::ScaleText(engine::Ref<engine::GameObject> go) {
    const engine::Ref<ui::Text> label = go->GetComponent<ui::Text>();
    // Put back before the new punch, so that it does not start from a size left by an interrupted
    // one.
    go->transform().SetLocalScale(kTextScale);
    if (label) label->SetColor(kWhite);
    // A new punch restarts the one still running on this text.
    engine::Tween::Cancel(*go);
    engine::Tween::PunchScale(go->transform(), {0.035f, 0.035f, 0.0f}, 0.1f, 10, 1.0f);
    co_await WaitForSeconds{0.2f};
    // Both references are tested again because the object may have been destroyed during the wait.
    // The colour restored is the one read from the score text, for the coin text too.
    if (go) go->transform().SetLocalScale(kTextScale);
    if (label) label->SetColor(startColorText);
}

// The amount is only displayed; the coins themselves are paid separately through AddCoin, as
// DailyRewards::ClaimPrize does just before this call.
void GameManager::ShowRewardPopup(std::int32_t addCoinsText) { StartRoutine(ShowRewardPopupAnimation(addCoinsText)); }

engine::Routine GameManager::ShowRewardPopupAnimation(std::int32_t addCoinsText) {
    if (AudioManager::instance) AudioManager::instance->PlayWinsound();
    UI.rewardText->text = std::to_string(addCoinsText);
    UI.rewardPanel->SetActive(true);
    co_await WaitForSeconds{3.0f};
    UI.rewardPanel->SetActive(false);
}

}  // namespace zen
