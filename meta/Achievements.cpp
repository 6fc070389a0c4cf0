/*
 * Compares progress counters with fixed tables of thresholds and asks GooglePlayManager to unlock
 * the tiers reached. The score, coin, skin and level checks share UnlockReached; the skin check
 * counts the list in the progress record, while the others read a counter from Prefs. The
 * win-streak check has its own loop, because a streak can fall back to a lower number and each
 * tier once reached has to be remembered in a flag.
 */
#include "meta/Achievements.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "game_flow/Configure.h"
#include "meta/GooglePlayManager.h"
#include "platform/engine/Prefs.h"

namespace zen {

using engine::Prefs;

namespace {

struct Tier {
    int achievement;      ///< index in the game services' table
    std::int32_t atLeast;  ///< the counter value that reaches it
};
using Family = std::array<Tier, 3>;

constexpr Family kScoreTiers{{{0, 1000}, {1, 10000}, {2, 50000}}};
constexpr Family kCoinTiers{{{6, 50}, {7, 200}, {8, 400}}};
constexpr Family kSkinTiers{{{9, 1}, {10, 3}, {11, 6}}};
constexpr Family kLevelTiers{{{12, 25}, {13, 50}, {14, 100}}};

struct StreakTier {
    int achievement;
    std::int32_t above;  ///< wins in a row beyond this reach it
    std::string_view flag;
};
constexpr std::array<StreakTier, 3> kStreakTiers{
    {{3, 4, "WinStreakFive"}, {4, 9, "WinStreakTen"}, {5, 14, "WinStreakFifteen"}}};

// Without a GooglePlayManager the unlock is dropped here, but the counters and flags stay stored,
// so a later check can send it again.
void Unlock(int achievement) {
    if (GooglePlayManager::Instance) GooglePlayManager::Instance->UnlockAchievement(achievement);
}

// Bounds are inclusive and a higher tier does not replace a lower one: a coin counter of 200
// unlocks 6 and then 7, but not 8.
void UnlockReached(const Family& family, std::int32_t value) {
    for (const Tier& tier : family)
        if (value >= tier.atLeast) Unlock(tier.achievement);
}

/// The family of a stored counter; an absent counter skips it.
void UnlockReached(const Family& family, std::string_view counter) {
    if (Prefs::HasKey(counter)) UnlockReached(family, Prefs::GetInt(counter));
}

}  // namespace

void Achievements::Awake() {
    // Only absent flags are written, so a tier reached in an earlier session stays set.
    for (const StreakTier& tier : kStreakTiers)
        if (!Prefs::HasKey(tier.flag)) Prefs::SetInt(tier.flag, 0);
}

void Achievements::ScoreAchievement() { UnlockReached(kScoreTiers, "AchievementScore"); }

void Achievements::LevelsPlayedContinouslyAchievement() {
    if (!Prefs::HasKey("ContinueLevelCount")) return;
    const std::int32_t wins = Prefs::GetInt("ContinueLevelCount");
    for (const StreakTier& tier : kStreakTiers) {
        // The bound is exclusive: 10 wins pass 4 and 9 but not 14, so the first two flags become
        // 1. If the streak later drops to 2, those flags still let both tiers through.
        if (wins <= tier.above && Prefs::GetInt(tier.flag) != 1) continue;
        Prefs::SetInt(tier.flag, 1);
        Unlock(tier.achievement);
    }
}

void Achievements::CoinAchievement() { UnlockReached(kCoinTiers, "AchievementCoin"); }

void Achievements::SkinAchievement() {
    const engine::IntList* bought = Configure::instance ? &Configure::instance->playerDat.playerSkinBoughtIDs : nullptr;
    // A missing Configure and an absent list both count as 0 skins, which is below the lowest tier
    // of 1.
    const std::size_t count = bought && *bought ? (*bought)->size() : 0;
    UnlockReached(kSkinTiers, static_cast<std::int32_t>(count));
}

void Achievements::LevelAchievement() { UnlockReached(kLevelTiers, "LastLevel"); }

void Achievements::UnlockAchievementsAfterWin() {
    LevelsPlayedContinouslyAchievement();
    ScoreAchievement();
    LevelAchievement();
}

void Achievements::LoadAllAchievements() {
    UnlockAchievementsAfterWin();
    SkinAchievement();
    CoinAchievement();
}

}  // namespace zen
