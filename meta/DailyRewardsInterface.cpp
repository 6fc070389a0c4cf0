/*
 * Draws the daily-rewards screen from the state of the shared DailyRewards and hands the player's
 * choices back to it. OnEnable has the rewards checked, puts two handlers on the shared instance
 * and builds the cells; OnDestroy takes the handlers off again. UpdateUI is the one place that
 * turns availableReward and lastReward into cells, and it also chooses between the claim control
 * and the countdown. Update runs only while that countdown is visible, and at its end goes through
 * Recheck, as the test controls do.
 */
#include "meta/DailyRewardsInterface.h"

#include <cstdio>
#include <string>

#include "meta/AudioManager.h"
#include "meta/DailyRewardUI.h"
#include "platform/engine/Lifetime.h"
#include "platform/engine/Log.h"

namespace zen {

namespace {

using engine::DateTime;

// Added to the time of the last claim to find when the wait ends. DailyRewards decides by itself
// when a day is available, so both must use the same length, or the countdown would end at another
// moment than the claim opens.
constexpr std::chrono::hours kRewardInterval{24};

/// "Next Reward in hh:mm:ss" of the hours part (0 to 23), minutes and seconds of `remaining`.
std::string CountdownText(DateTime::Span remaining) {
    using namespace std::chrono;
    char digits[32];
    // Each count is of the whole span, and the remainder leaves the part to show: 18429 seconds
    // are 5 hours, 307 minutes and 18429 seconds, which gives 05:07:09.
    std::snprintf(digits, sizeof digits, "%02lld:%02lld:%02lld",
                  static_cast<long long>(duration_cast<hours>(remaining).count() % 24),
                  static_cast<long long>(duration_cast<minutes>(remaining).count() % 60),
                  static_cast<long long>(duration_cast<seconds>(remaining).count() % 60));
    return std::string("Next Reward in ") + digits;
}

}  // namespace

void DailyRewardsInterface::Fields(engine::FieldVisitor& v) {
    v.Field("dailyRewardPrefab", dailyRewardPrefab);
    v.Field("panelReward", panelReward);
    v.Field("txtReward", txtReward);
    v.Field("btnClaim", btnClaim);
    v.Field("txtTimeDue", txtTimeDue);
    v.Field("dailyRewardsGroup", dailyRewardsGroup);
    v.Field("rewardIcons", rewardIcons);
}

void DailyRewardsInterface::Operations(engine::OperationVisitor& v) {
    v.Operation("OnClaimClick", [this] { OnClaimClick(); });
    v.Operation("UpdateUI", [this] { UpdateUI(); });
    v.Operation("OnCloseRewardsClick", [this] { OnCloseRewardsClick(); });
    v.Operation("OnResetClick", [this] { OnResetClick(); });
    v.Operation("OnAdvanceDayClick", [this] { OnAdvanceDayClick(); });
    v.Operation("OnAdvanceHourClick", [this] { OnAdvanceHourClick(); });
    v.Operation("ButtonClickAudio", [this] { ButtonClickAudio(); });
}

void DailyRewardsInterface::Awake() {
    // The references that the later methods use without a test of their own. rewardIcons is left
    // out because UpdateUI can do with too few of them.
    ready_ = dailyRewardPrefab && panelReward && txtReward && btnClaim && txtTimeDue && dailyRewardsGroup;
    if (!ready_)
        engine::Debug::LogError("DailyRewardsInterface on '" + gameObject().path() +
                                "' needs dailyRewardPrefab, panelReward, txtReward, btnClaim, txtTimeDue and "
                                "dailyRewardsGroup; the screen stays empty");
}

// Handlers are added once: the screen is shown many times, and one claim must pop up and sound once.
void DailyRewardsInterface::OnEnable() {
    if (!ready_) return;
    DailyRewards& shared = DailyRewards::instance();
    // Comes before UpdateUI, which draws availableReward as it finds it and does not work it out.
    shared.CheckRewards();
    // True on the first showing and whenever the shared instance is another one than before; then
    // the old handlers go first, as their keys count only on the instance that gave them.
    if (registeredOn_.get() != &shared) {
        Unregister();
        // Both handlers hold a plain `this`, so they must be removed before this component is
        // gone. They stay registered while the screen is merely hidden.
        claimKey_ = shared.onClaimPrize.Add([this](std::int32_t day) { OnClaimPrize(day); });
        alreadyClaimedKey_ = shared.onPrizeAlreadyClaimed.Add([this](std::int32_t day) { OnPrizeAlreadyClaimed(day); });
        registeredOn_ = &shared;
    }
    UpdateUI();
}

void DailyRewardsInterface::OnDestroy() { Unregister(); }

void DailyRewardsInterface::Unregister() {
    if (!registeredOn_) return;
    registeredOn_->onClaimPrize.Remove(claimKey_);
    registeredOn_->onPrizeAlreadyClaimed.Remove(alreadyClaimedKey_);
    // Marks the keys as used up, so a second call does nothing and the next OnEnable registers
    // afresh.
    registeredOn_ = nullptr;
}

void DailyRewardsInterface::Update() {
    if (!ready_ || !txtTimeDue->gameObject().activeInHierarchy()) return;
    const DailyRewards& shared = DailyRewards::instance();
    // With a last claim at 10:00 and the clock at 15:30 the same day this is -5:30 plus 24 hours,
    // so 18:30:00 is left.
    const DateTime::Span remaining = (shared.lastRewardTime - shared.timer) + kRewardInterval;
    if (remaining <= DateTime::Span::zero()) {
        // The wait is over. Once the check finds a day to claim, UpdateUI hides txtTimeDue, and
        // the test at the top ends the later updates early.
        Recheck();
    } else {
        txtTimeDue->text = CountdownText(remaining);
    }
}

void DailyRewardsInterface::OnClaimClick() {
    DailyRewards& shared = DailyRewards::instance();
    shared.ClaimPrize(shared.availableReward);
    // Redraws the cells from the state after the claim; the pop-up itself comes from OnClaimPrize,
    // by way of the registered handler.
    UpdateUI();
    if (AudioManager::instance) AudioManager::instance->ClickSound();
}

void DailyRewardsInterface::UpdateUI() {
    if (!ready_) return;
    DailyRewards& shared = DailyRewards::instance();
    engine::Transform& group = dailyRewardsGroup->transform();
    // Hidden at once, so that neither the layout nor the picture of this frame holds the old cells.
    for (std::size_t i = 0; i < group.childCount(); ++i) {
        engine::GameObject& old = group.GetChild(i).gameObject();
        old.SetActive(false);
        // The forward index counts on the cell staying a child for now; if it left the group at
        // once, the next index would skip one.
        engine::Destroy(old);
    }
    if (rewardIcons.size() < shared.rewards.size() && !iconsReported_) {
        // The cells are built again many times, so the shortage is said once. With 5 pictures for
        // 7 days, days 6 and 7 keep the picture of the prefab.
        iconsReported_ = true;
        engine::Debug::LogError("DailyRewardsInterface on '" + gameObject().path() + "' has " +
                                std::to_string(rewardIcons.size()) + " rewardIcons for " +
                                std::to_string(shared.rewards.size()) + " days; the others keep the cell's picture");
    }
    bool anyAvailable = false;
    for (std::size_t i = 0; i < shared.rewards.size(); ++i) {
        // Days count from 1 while rewards and rewardIcons count from 0.
        const auto day = static_cast<std::int32_t>(i + 1);
        engine::GameObject& cell = engine::Instantiate(dailyRewardPrefab, &group);
        cell.transform().SetLocalScale({1.0f, 1.0f, 0.0f});
        cell.transform().SetLocalPosition(engine::Vector3{0.0f});
        cell.transform().SetLocalRotation(glm::identity<engine::Quaternion>());
        auto* look = cell.GetComponent<DailyRewardUI>();
        if (!look) {
            engine::Debug::LogError("the daily reward cell '" + dailyRewardPrefab.path() + "' has no DailyRewardUI");
            // The cells all come from one prefab, so the remaining ones would lack the component
            // too.
            break;
        }
        if (look->rewardImage) {
            if (i == 0) look->rewardImage->transform().SetLocalScale(engine::Vector3{1.0f});
            if (i < rewardIcons.size()) look->rewardImage->sprite = rewardIcons[i];
        }
        look->day = day;
        look->reward = shared.rewards[i];
        // With lastReward 3 and availableReward 4, days 1 to 3 are claimed, day 4 is available and
        // the later ones are neither. An availableReward of 0 matches no day, as days start at 1.
        look->isAvailable = day == shared.availableReward;
        look->isClaimed = day <= shared.lastReward;
        if (look->isClaimed && shared.dotIndicator) shared.dotIndicator->SetActive(false);
        look->Refresh();
        anyAvailable = anyAvailable || look->isAvailable;
    }
    // The claim control and the countdown take turns: exactly one of them is switched on here.
    btnClaim->SetActive(anyAvailable);
    txtTimeDue->gameObject().SetActive(!anyAvailable);
}

void DailyRewardsInterface::OnCloseRewardsClick() {
    if (panelReward) panelReward->SetActive(false);
}

void DailyRewardsInterface::OnResetClick() {
    DailyRewards& shared = DailyRewards::instance();
    shared.Reset();
    // The screen counts from lastRewardTime, so it goes back to the earliest time before the
    // redraw and no countdown is left from the forgotten claim.
    shared.lastRewardTime = DateTime::MinValue();
    Recheck();
}

void DailyRewardsInterface::OnAdvanceDayClick() {
    DailyRewards& shared = DailyRewards::instance();
    // Moves only the reward clock and leaves the last claim where it is. Two presses right after a
    // claim put 48 hours between them, enough to start the cycle again at day 1.
    shared.timer = shared.timer.AddDays(1.0);
    Recheck();
}

void DailyRewardsInterface::OnAdvanceHourClick() {
    DailyRewards& shared = DailyRewards::instance();
    shared.timer = shared.timer.AddHours(1.0);
    Recheck();
}

void DailyRewardsInterface::ButtonClickAudio() {}

void DailyRewardsInterface::Recheck() {
    DailyRewards::instance().CheckRewards();
    UpdateUI();
}

void DailyRewardsInterface::OnClaimPrize(std::int32_t /*day*/) {
    if (!ready_) return;
    panelReward->SetActive(true);
    txtReward->text.clear();
    if (AudioManager::instance) AudioManager::instance->DailyRewardSound();
}

void DailyRewardsInterface::OnPrizeAlreadyClaimed(std::int32_t /*day*/) {}

}  // namespace zen
