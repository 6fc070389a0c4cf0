#pragma once
// The daily rewards: a cycle of reward days, one claim per 24 hours of the reward clock. Claims on
// consecutive 24-hour windows walk through the cycle; 48 hours or more start it again at day 1, and
// so does the end of the cycle.
//
// The reward clock starts from the device's local time when the instance is first checked and from
// then on moves only while frames run, one second at a time.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/GameObject.h"

namespace zen {

class DailyRewards final : public engine::Behaviour {
public:
    /// Handlers that take a day number; Add gives the key that Remove takes.
    class DayHandlers {
    public:
        using Handler = std::function<void(std::int32_t day)>;
        std::uint64_t Add(Handler handler);
        void Remove(std::uint64_t key);
        void Invoke(std::int32_t day) const;

    private:
        std::vector<std::pair<std::uint64_t, Handler>> handlers_;
        std::uint64_t nextKey_ = 1;
    };

    static constexpr const char* LAST_REWARD_TIME = "LastRewardTime";
    static constexpr const char* LAST_REWARD = "LastReward";

    engine::Ref<engine::GameObject> dotIndicator;
    std::vector<std::int32_t> rewards;  ///< coins of day d at entry d - 1; as many entries as days
    engine::DateTime timer;             ///< the reward clock
    engine::DateTime lastRewardTime;    ///< reward-clock time of the last claim, stored as its round-trip text
    std::int32_t availableReward = 0;   ///< the day that can be claimed now, 0 = none
    std::int32_t lastReward = 0;        ///< the last claimed day, 0 = none or a new cycle
    DayHandlers onClaimPrize;
    DayHandlers onPrizeAlreadyClaimed;
    float t = 0.0f;  ///< frame time gathered since the clock's last tick, in seconds
    bool isInitialized = false;

    /// The shared instance: the one already known, else one of the scene, else a new one on an object of its own.
    [[nodiscard]] static DailyRewards& instance();

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    /// Works out availableReward from the stored last claim and the reward clock.
    void CheckRewards();
    /// Pays `day` when it is the available one; then checks again.
    void ClaimPrize(std::int32_t day);
    /// Forgets every claim.
    void Reset();

private:
    /// The stored last claimed day; a day outside the cycle is reported and read as none.
    [[nodiscard]] std::int32_t StoredLastReward();
    /// Logs `message` unless it is the one logged last.
    void Report(const std::string& message);

    static inline engine::Ref<DailyRewards> shared_;
    bool paused_ = false;
    std::string reported_;  // so that a bad stored value is said once, not at every check
};

}  // namespace zen
