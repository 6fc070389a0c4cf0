#pragma once
// A moment together with the local offset it was read in, to 100 ns, and its round-trip text:
// the local date and time with seven fractional digits and the offset,
// "2026-12-25T16:21:45.1234567+05:30", the same in every locale.
//
// Arithmetic and differences go by the moment, so a new offset (a summer-time switch) neither
// stretches nor shrinks a difference. The local time stays within 0001-01-01 and 9999-12-31, as
// the text can write it; arithmetic that would leave that range stops at its end.
#include <chrono>
#include <cstdint>
#include <optional>
#include <ratio>
#include <string>
#include <string_view>

namespace zen::engine {

class DateTime {
public:
    /// A length of time in 100 ns ticks, the resolution of the text.
    using Span = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    using Moment = std::chrono::time_point<std::chrono::system_clock, Span>;

    /// The earliest representable date-time, 0001-01-01T00:00:00.0000000+00:00.
    DateTime() = default;
    /// The moment `utc` (cut to whole ticks) as seen with a local offset of `offset`.
    DateTime(std::chrono::system_clock::time_point utc, std::chrono::minutes offset);

    [[nodiscard]] static DateTime MinValue() { return {}; }
    /// Exactly the round-trip form, or nothing: no other layout, no missing part, no "Z", only
    /// dates of the calendar, times of the day and offsets up to 14 hours.
    [[nodiscard]] static std::optional<DateTime> ParseRoundTrip(std::string_view text);
    [[nodiscard]] std::string ToRoundTrip() const;

    [[nodiscard]] DateTime AddSeconds(double seconds) const;
    [[nodiscard]] DateTime AddHours(double hours) const { return AddSeconds(hours * 3600.0); }
    [[nodiscard]] DateTime AddDays(double days) const { return AddSeconds(days * 86400.0); }
    [[nodiscard]] DateTime Add(Span span) const;
    /// Hours from `earlier` to this date-time; negative when `earlier` is later.
    [[nodiscard]] double HoursSince(const DateTime& earlier) const;
    friend Span operator-(const DateTime& later, const DateTime& earlier) { return later.utc_ - earlier.utc_; }

    [[nodiscard]] Moment utc() const { return utc_; }
    [[nodiscard]] std::chrono::minutes offset() const { return offset_; }
    /// The same moment and the same offset.
    friend bool operator==(const DateTime&, const DateTime&) = default;

private:
    static constexpr Moment kEarliest{std::chrono::sys_days{std::chrono::year{1} / std::chrono::January / 1}};

    [[nodiscard]] static DateTime At(Moment utc, std::chrono::minutes offset);

    Moment utc_ = kEarliest;
    std::chrono::minutes offset_{0};
};

}  // namespace zen::engine
