#pragma once
// Turns the stored progress counters into achievement unlocks, on the level controller's object.
// Each check sends every tier its counter has reached, lowest first; the platform ignores an unlock
// it already has, and drops one while the player is signed out, so the checks simply run again at
// the next level-scene start.
#include "platform/engine/Behaviour.h"

namespace zen {

class Achievements final : public engine::Behaviour {
public:
    /// Stores the three win-streak flags as 0 where they are absent.
    void Awake() override;

    /// "AchievementScore" at least 1000, 10000, 50000: achievements 0, 1, 2.
    void ScoreAchievement();
    /// "ContinueLevelCount" above 4, 9, 14, or the tier's "WinStreak*" flag: achievements 3, 4, 5.
    /// A tier reached sets its flag, so it is sent again after the streak breaks.
    void LevelsPlayedContinouslyAchievement();
    /// "AchievementCoin" at least 50, 200, 400: achievements 6, 7, 8.
    void CoinAchievement();
    /// At least 1, 3, 6 bought skins: achievements 9, 10, 11.
    void SkinAchievement();
    /// "LastLevel" at least 25, 50, 100: achievements 12, 13, 14.
    void LevelAchievement();
    /// Win streak, then score, then level.
    void UnlockAchievementsAfterWin();
    /// UnlockAchievementsAfterWin, then skins, then coins.
    void LoadAllAchievements();
};

}  // namespace zen
