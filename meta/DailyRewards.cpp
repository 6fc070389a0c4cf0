#include "meta/DailyRewards.h"

#include <optional>
#include <string>

#include "game_flow/GameManager.h"
#include "platform/engine/Lifetime.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"
#include "platform/sdk/DeviceClock.h"
#include "services/GameAnalytics.h"

namespace zen {

using engine::Prefs;

std::uint64_t DailyRewards::DayHandlers::Add(Handler handler) {
    handlers_.emplace_back(nextKey_, std::move(handler));
    return nextKey_++;
}

void DailyRewards::DayHandlers::Remove(std::uint64_t key) {
    std::erase_if(handlers_, [key](const auto& entry) { return entry.first == key; });
}

void DailyRewards::DayHandlers::Invoke(std::int32_t day) const {
    // A copy, so that a handler may add or remove handlers.
    const auto handlers = handlers_;
    for (const auto& [key, handler] : handlers) handler(day);
}

DailyRewards& DailyRewards::instance() {
    if (!shared_) shared_ = engine::FindObjectOfType<DailyRewards>();
    if (!shared_) shared_ = &engine::GameObject::Create("DailyRewards").AddComponent<DailyRewards>();
    return *shared_;
}

void DailyRewards::Fields(engine::FieldVisitor& v) {
    v.Field("dotIndicator", dotIndicator);
    v.Field("rewards", rewards);
}

void DailyRewards::Awake() {
    if (!shared_) shared_ = this;
    CheckRewards();
    if (dotIndicator) dotIndicator->SetActive(availableReward != 0);
}

// Unscaled: the clock measures the player's real time between claims, which a time scale of 0 (a
// notice, an ad) does not stop. Time while the application is paused is left out, as the frames
// of a paused application would be.
void DailyRewards::Update() {
    // Sixty frames of 1/60 s add up to a hair under 1 in single precision; without the slack
    // each second would take a 61st frame.
    constexpr float kTickSlack = 1e-5f;
    if (paused_) return;
    t += engine::Time::unscaledDeltaTime();
    if (t >= 1.0f - kTickSlack) {
        timer = timer.AddSeconds(1.0);
        t = 0.0f;
    }
}

void DailyRewards::OnApplicationPause(bool paused) { paused_ = paused; }

void DailyRewards::Report(const std::string& message) {
    if (message == reported_) return;
    reported_ = message;
    engine::Debug::LogError(message);
}

std::int32_t DailyRewards::StoredLastReward() {
    const std::int32_t stored = Prefs::GetInt(LAST_REWARD);
    const auto days = static_cast<std::int32_t>(rewards.size());
    if (stored >= 0 && stored <= days) return stored;
    Report("daily rewards: settings key \"LastReward\" holds " + std::to_string(stored) + ", not a day of the " +
           std::to_string(days) + "-day cycle; read as 0");
    return 0;
}

void DailyRewards::CheckRewards() {
    if (!isInitialized) {
        const sdk::DeviceClock::Reading now = sdk::DeviceClock::Now();
        timer = engine::DateTime(now.utc, now.offset);
        isInitialized = true;
    }
    const std::string text = Prefs::GetString(LAST_REWARD_TIME);
    lastReward = StoredLastReward();
    if (text.empty()) {
        availableReward = 1;
        return;
    }
    const std::optional<engine::DateTime> claimed = engine::DateTime::ParseRoundTrip(text);
    if (!claimed) {
        // Read as no claim at all, as a missing text is: day 1 is offered, and claiming it
        // writes a good text, so the damage pays one reward at most.
        Report("daily rewards: settings key \"LastRewardTime\" holds \"" + text +
               "\", not a date-time like \"2026-12-25T16:21:45.1234567+00:00\"; day 1 is offered");
        availableReward = 1;
        return;
    }
    lastRewardTime = *claimed;
    const auto hours = static_cast<std::int64_t>(timer.HoursSince(lastRewardTime));  // toward zero
    if (hours < 0) {
        Report("daily rewards: the last claim, at " + text +
               ", is later than the device's clock; the next reward comes 24 hours after it");
        availableReward = 0;
        return;
    }
    const std::int64_t days = hours / 24;
    if (days == 0) {
        availableReward = 0;
    } else if (days == 1 && lastReward != static_cast<std::int32_t>(rewards.size())) {
        availableReward = lastReward + 1;
    } else {  // the end of the cycle, or a gap of two days or more
        availableReward = 1;
        lastReward = 0;
    }
}

void DailyRewards::ClaimPrize(std::int32_t day) {
    const bool inCycle = day >= 1 && day <= static_cast<std::int32_t>(rewards.size());
    if (inCycle && day == availableReward) {
        if (GameManager* game = GameManager::instance.get()) {
            onClaimPrize.Invoke(day);
            Prefs::SetInt(LAST_REWARD, day);
            Prefs::SetString(LAST_REWARD_TIME, timer.ToRoundTrip());
            const std::int32_t amount = rewards[static_cast<std::size_t>(day - 1)];
            game->AddCoin(amount);
            game->ShowRewardPopup(amount);
            GameAnalytics::EarnVirtualCurrency("Daily_Reward", amount);
            GameAnalytics::DayRewardBonus(day);
        } else {
            engine::Debug::LogError("daily rewards: no level-scene controller to pay day " + std::to_string(day) +
                                    " to; nothing is claimed");
        }
    } else if (inCycle && day <= lastReward) {
        onPrizeAlreadyClaimed.Invoke(day);
    }
    CheckRewards();
}

void DailyRewards::Reset() {
    Prefs::DeleteKey(LAST_REWARD);
    Prefs::DeleteKey(LAST_REWARD_TIME);
}

}  // namespace zen
