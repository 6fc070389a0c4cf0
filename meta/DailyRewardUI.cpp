/*
 * Draws one day's cell from its public fields. The caller sets day, reward, isClaimed and
 * isAvailable and then calls Refresh, since changing a field redraws nothing by itself. Awake
 * checks the references once, and Refresh leaves the cell untouched unless that check has
 * succeeded.
 */
#include "meta/DailyRewardUI.h"

#include <string>

#include "platform/engine/Log.h"
#include "platform/ui/Animator.h"

namespace zen {

void DailyRewardUI::Fields(engine::FieldVisitor& v) {
    v.Field("txtDay", txtDay);
    v.Field("txtReward", txtReward);
    v.Field("imgBackground", imgBackground);
    v.Field("day", day);
    v.Field("reward", reward);
    v.Field("isClaimed", isClaimed);
    v.Field("isAvailable", isAvailable);
    v.Field("CoinPanel", CoinPanel);
    v.Field("Tick", Tick);
    v.Field("availablesprite", availablesprite);
    v.Field("claimedsprite", claimedsprite);
    v.Field("lockedsprite", lockedsprite);
    v.Field("rewardImage", rewardImage);
}

void DailyRewardUI::Awake() {
    ready_ = txtDay && txtReward && imgBackground && CoinPanel && Tick && rewardImage;
    if (!ready_)
        engine::Debug::LogError("DailyRewardUI on '" + gameObject().path() +
                                "' needs txtDay, txtReward, imgBackground, CoinPanel, Tick and rewardImage; the "
                                "cell stays as it is");
}

void DailyRewardUI::Refresh() {
    if (!ready_) return;
    txtDay->text = " Day " + std::to_string(day);
    txtReward->text = std::to_string(reward);
    const bool claimable = isAvailable && !isClaimed;
    if (isAvailable) {
        imgBackground->sprite = availablesprite;
        txtDay->text = " Today ";
    } else {
        imgBackground->sprite = lockedsprite;
    }
    CoinPanel->SetActive(isAvailable || isClaimed);
    Tick->SetActive(isClaimed);
    // Must come after the isAvailable branch, whose picture it replaces: a cell both available and
    // claimed reads " Today ", shows its tick and has claimedsprite behind it.
    if (isClaimed) imgBackground->sprite = claimedsprite;
    if (auto* animator = GetComponent<ui::Animator>()) {
        animator->SetEnabled(claimable);
        // Set only once the animator is enabled; in the other looks the animator is off, so the
        // parameter is not put back to false.
        if (claimable) animator->SetBool(kClaimableParameter, true);
    }
}

}  // namespace zen
