#include "meta/DailyMissionScript.h"

#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/sdk/DeviceClock.h"

namespace zen {

using engine::Prefs;

namespace {

constexpr std::int32_t kFirstDay = 1;
constexpr std::int32_t kLastDay = 366;

/// A stored start day this tracker could have written: an integer from 1 to 366. An absent one
/// reads as 0, which the tracker takes as long past.
[[nodiscard]] bool StoredDayIsBad() {
    if (!Prefs::HasKey("chstartDay")) return false;
    const std::int32_t day = Prefs::GetInt("chstartDay", 0);
    // A text reads as either default, an integer as itself.
    if (day != Prefs::GetInt("chstartDay", 1)) return true;
    return day < kFirstDay || day > kLastDay;
}

}  // namespace

void DailyMissionScript::Awake() {
    Instance = this;
    if (Prefs::GetInt("OnLoadData") == 0) {
        Prefs::SetInt("OnLoadData", 1);
        RecordFirstDay();
    } else if (StoredDayIsBad()) {
        engine::Debug::LogError("settings key \"chstartDay\" holds no day of the year from 1 to 366; today, day " +
                                std::to_string(sdk::DeviceClock::DayOfYear()) + ", is taken as the first day");
        RecordFirstDay();
    }
    DailyChallegeUpdate();
}

void DailyMissionScript::RecordFirstDay() { Prefs::SetInt("chstartDay", sdk::DeviceClock::DayOfYear()); }

void DailyMissionScript::DailyChallegeUpdate() {
    if (getDayCount(Prefs::GetInt("chstartDay")) >= 1) DateUpdate();
    chstartDay = Prefs::GetInt("chstartDay");
    dayOfChallenge = getDayCount(chstartDay) + 1;
}

std::int32_t DailyMissionScript::getDayCount(std::int32_t day) const { return sdk::DeviceClock::DayOfYear() - day; }

void DailyMissionScript::DateUpdate() {
    Prefs::SetInt("chstartDay", sdk::DeviceClock::DayOfYear());
    chstartDay = Prefs::GetInt("chstartDay");
    dayOfChallenge = getDayCount(chstartDay) + 1;
    Prefs::SetInt("CanShowRateUs", 0);
}

}  // namespace zen
