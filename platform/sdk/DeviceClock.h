#pragma once
// The device's wall clock and calendar as the game reads them (the daily rewards, the day tracker).
// Tests set a clock of their own, so that a day can pass in one frame.
#include <chrono>
#include <functional>

namespace zen::sdk {

class DeviceClock {
public:
    struct Reading {
        std::chrono::system_clock::time_point utc;
        std::chrono::minutes offset{0};  ///< local time minus UTC at that instant
    };

    /// Now: the set clock's reading, else the system's clock and time zone.
    [[nodiscard]] static Reading Now();
    /// The local calendar's day of the year now, 1 to 366.
    [[nodiscard]] static int DayOfYear();
    /// Replaces the clock; an empty function brings the system's back.
    static void Set(std::function<Reading()> clock);
};

}  // namespace zen::sdk
