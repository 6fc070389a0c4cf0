/*
 * Gives the wall time with its offset from UTC, from a replaceable function or else from the
 * system. The mutex is held while the replacement runs, so that function must not call Now,
 * DayOfYear or Set.
 */
#include "platform/sdk/DeviceClock.h"

#include <ctime>
#include <mutex>

namespace zen::sdk {

namespace {
std::mutex mutex;
std::function<DeviceClock::Reading()> setClock;

DeviceClock::Reading SystemNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    // Without a local time the reading falls back to UTC.
    if (!::localtime_r(&seconds, &local)) return {now, std::chrono::minutes{0}};
    return {now, std::chrono::duration_cast<std::chrono::minutes>(std::chrono::seconds{local.tm_gmtoff})};
}
}  // namespace

DeviceClock::Reading DeviceClock::Now() {
    const std::lock_guard lock(mutex);
    return setClock ? setClock() : SystemNow();
}

int DeviceClock::DayOfYear() {
    using namespace std::chrono;
    const Reading now = Now();
    // The offset is added before cutting to days: 31 December 23:30 UTC at +60 minutes is 1
    // January locally, so the result is 1.
    const auto localDay = floor<days>(now.utc + now.offset);
    const year_month_day date{localDay};
    return static_cast<int>((localDay - sys_days{date.year() / January / 1}).count()) + 1;
}

void DeviceClock::Set(std::function<Reading()> clock) {
    const std::lock_guard lock(mutex);
    setClock = std::move(clock);
}

}  // namespace zen::sdk
