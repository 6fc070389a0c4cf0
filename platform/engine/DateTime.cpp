#include "platform/engine/DateTime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zen::engine {

namespace {

using namespace std::chrono;

constexpr DateTime::Moment kEnd{sys_days{year{10000} / January / 1}};  // first local time past the range
constexpr minutes kLargestOffset{14 * 60};
// "yyyy-MM-ddTHH:mm:ss.fffffff+HH:mm": a digit at each 'd', the sign of the offset at 's', the other
// characters as they stand.
constexpr std::string_view kLayout = "dddd-dd-ddTdd:dd:dd.dddddddsdd:dd";

/// The number written by the digits at [from, from + count) of a text already checked against kLayout.
int Number(std::string_view text, std::size_t from, std::size_t count) {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) value = value * 10 + (text[i] - '0');
    return value;
}

bool MatchesLayout(std::string_view text) {
    if (text.size() != kLayout.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i], expected = kLayout[i];
        const bool ok = expected == 'd' ? c >= '0' && c <= '9' : expected == 's' ? c == '+' || c == '-' : c == expected;
        if (!ok) return false;
    }
    return true;
}

/// `utc` moved so that its local time, at `offset`, stays within the range the text can write.
DateTime::Moment Clamped(DateTime::Moment utc, minutes offset) {
    return std::clamp(utc, DateTime::MinValue().utc() - offset, kEnd - offset - DateTime::Span{1});
}

}  // namespace

DateTime::DateTime(system_clock::time_point utc, minutes offset)
    : utc_(Clamped(floor<Span>(utc), offset)), offset_(offset) {}

DateTime DateTime::At(Moment utc, minutes offset) {
    DateTime at;
    at.utc_ = utc;
    at.offset_ = offset;
    return at;
}

std::optional<DateTime> DateTime::ParseRoundTrip(std::string_view text) {
    if (!MatchesLayout(text)) return std::nullopt;
    const year_month_day date{year{Number(text, 0, 4)}, month{unsigned(Number(text, 5, 2))},
                              day{unsigned(Number(text, 8, 2))}};
    const int hour = Number(text, 11, 2), minute = Number(text, 14, 2), second = Number(text, 17, 2);
    const minutes offset = hours{Number(text, 28, 2)} + minutes{Number(text, 31, 2)};
    if (date.year() < year{1} || !date.ok() || hour > 23 || minute > 59 || second > 59 || Number(text, 31, 2) > 59 ||
        offset > kLargestOffset)
        return std::nullopt;
    const minutes signedOffset = text[27] == '-' ? -offset : offset;
    const Moment local =
        Moment{sys_days{date}} + hours{hour} + minutes{minute} + seconds{second} + Span{Number(text, 20, 7)};
    return At(local - signedOffset, signedOffset);
}

std::string DateTime::ToRoundTrip() const {
    const Moment local = utc_ + offset_;
    const sys_days localDay = floor<days>(local);
    const year_month_day date{localDay};
    const hh_mm_ss<Span> time{local - localDay};
    const minutes offset = offset_ < minutes{0} ? -offset_ : offset_;
    char text[64];  // more than the compiler can prove the fields need
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%07lld%c%02d:%02d", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), int(time.hours().count()), int(time.minutes().count()),
                  int(time.seconds().count()), static_cast<long long>(time.subseconds().count()),
                  offset_ < minutes{0} ? '-' : '+', int(offset.count() / 60), int(offset.count() % 60));
    return text;
}

DateTime DateTime::AddSeconds(double seconds) const {
    // Beyond the whole range, so that a huge or endless value cannot overflow the ticks.
    constexpr double kLongest = 4.0e11;
    const double bounded = std::isnan(seconds) ? 0.0 : std::clamp(seconds, -kLongest, kLongest);
    return Add(Span{std::llround(bounded * 1e7)});
}

DateTime DateTime::Add(Span span) const { return At(Clamped(utc_ + span, offset_), offset_); }

double DateTime::HoursSince(const DateTime& earlier) const {
    return duration<double, std::ratio<3600>>(*this - earlier).count();
}

}  // namespace zen::engine
