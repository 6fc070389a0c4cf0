#pragma once
// The daily-rewards screen: a cell for each day of the cycle, the claim control while a day can be
// claimed, the countdown to the next one while none can, the pop-up of a claim, and the test
// controls that reset the claims and move the reward clock on.
#include <cstdint>
#include <memory>
#include <vector>

#include "meta/DailyRewards.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/render/Texture.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Text.h"

namespace zen {

class DailyRewardsInterface final : public engine::Behaviour {
public:
    engine::Prefab dailyRewardPrefab;  ///< one day cell, with a DailyRewardUI
    engine::Ref<engine::GameObject> panelReward;
    engine::Ref<ui::Text> txtReward;
    engine::Ref<engine::GameObject> btnClaim;
    engine::Ref<ui::Text> txtTimeDue;
    engine::Ref<ui::GridLayoutGroup> dailyRewardsGroup;
    std::vector<std::shared_ptr<render::Texture>> rewardIcons;  ///< a picture for each day, in day order

    void Fields(engine::FieldVisitor& v) override;
    void Operations(engine::OperationVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    /// The countdown, while it is shown.
    void Update() override;
    void OnDestroy() override;

    void OnClaimClick();
    /// Builds the cells again and shows the claim control or the countdown.
    void UpdateUI();
    void OnCloseRewardsClick();
    void OnResetClick();
    void OnAdvanceDayClick();
    void OnAdvanceHourClick();
    /// Bound to controls that need a handler; does nothing.
    void ButtonClickAudio();

    void OnClaimPrize(std::int32_t day);
    void OnPrizeAlreadyClaimed(std::int32_t day);

private:
    /// Checks the rewards again and redraws, after the test controls changed the claims or the clock.
    void Recheck();
    void Unregister();

    bool ready_ = false;          // every reference is set
    bool iconsReported_ = false;  // too few day pictures has been said
    engine::Ref<DailyRewards> registeredOn_;
    std::uint64_t claimKey_ = 0, alreadyClaimedKey_ = 0;
};

}  // namespace zen
