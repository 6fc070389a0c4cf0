#include "meta/Achievements.h"

namespace zen {

void Achievements::CoinAchievement() {}

void Achievements::SkinAchievement() {}

void Achievements::UnlockAchievementsAfterWin() {}

void Achievements::LoadAllAchievements() {}

}  // namespace zen
