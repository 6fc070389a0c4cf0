#pragma once
// The day tracker: remembers the day of the year on which it last saw a new day. On a later day it
// records the new one and clears "CanShowRateUs", so the level scene may offer its rate prompt
// again. Only the day of the year counts, never the year: on 1 January the stored day lies ahead,
// and recording resumes once today passes it.
#include <cstdint>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

namespace zen {

class DailyMissionScript final : public engine::Behaviour {
public:
    static inline engine::Ref<DailyMissionScript> Instance;

    std::int32_t chstartDay = 0;      ///< the stored start day
    std::int32_t dayOfChallenge = 0;  ///< day number of the current challenge, 1 on the start day

    /// Records the first start day, then runs DailyChallegeUpdate.
    void Awake() override;
    /// Records today when it is a later day of the year than the stored one.
    void DailyChallegeUpdate();
    /// Today's day of the year minus `day`.
    [[nodiscard]] std::int32_t getDayCount(std::int32_t day) const;
    /// Records today as the start day and clears "CanShowRateUs".
    void DateUpdate();

private:
    /// Stores today as the start day, as on the very first start.
    void RecordFirstDay();
};

}  // namespace zen
