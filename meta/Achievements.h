#pragma once
// Turns the stored progress counters into achievement unlocks, on the level controller's object.
// Unlocks go to the game services, where nobody can sign in yet; the checks therefore have nothing
// to send and the operations only mark where the game asks for them.
#include "platform/engine/Behaviour.h"

namespace zen {

class Achievements final : public engine::Behaviour {
public:
    void CoinAchievement();
    void SkinAchievement();
    void UnlockAchievementsAfterWin();
    void LoadAllAchievements();
};

}  // namespace zen
