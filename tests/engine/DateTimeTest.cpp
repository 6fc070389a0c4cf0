/*
 * Checks DateTime's round-trip text form, the ends of its range and its arithmetic. A value pairs
 * a UTC moment with an offset: text shows the local time, differences use the moment alone, and
 * equality takes in both. The tests share no changing state and can run in any order.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/engine/DateTime.h"

namespace zen::test {
namespace {

using engine::DateTime;
using namespace std::chrono;

/// The moment written "2026-12-25T16:21:45.1234567Z" (UTC).
constexpr system_clock::time_point kChristmas =
    sys_days{year{2026} / December / 25} + hours{16} + minutes{21} + seconds{45} + nanoseconds{123456700};

TEST(DateTimeTest, WritesTheLocalTimeWithSevenDigitsAndTheOffsetAndReadsItBackToTheSameMoment) {
    struct Case {
        minutes offset;
        const char* text;
    };
    // Each text is 16:21 UTC moved by the offset: +05:30 gives 21:51, and +14:00 passes midnight
    // into the 26th. The -00:30 case has zero hours, so its sign cannot be taken from the hour
    // part alone. The seven digits count steps of 100 ns: 123456700 ns is 1234567 of them.
    const Case cases[] = {
        {minutes{0}, "2026-12-25T16:21:45.1234567+00:00"},
        {hours{5} + minutes{30}, "2026-12-25T21:51:45.1234567+05:30"},
        {hours{-8}, "2026-12-25T08:21:45.1234567-08:00"},
        {hours{14}, "2026-12-26T06:21:45.1234567+14:00"},
        {minutes{-30}, "2026-12-25T15:51:45.1234567-00:30"},
    };
    for (const Case& c : cases) {
        const DateTime moment(kChristmas, c.offset);
        EXPECT_EQ(moment.ToRoundTrip(), c.text);
        const auto read = DateTime::ParseRoundTrip(c.text);
        ASSERT_TRUE(read) << c.text;
        EXPECT_EQ(*read, moment) << c.text;
        // Checked apart from equality so that a failure shows whether the moment itself is wrong.
        EXPECT_EQ(read->utc(), moment.utc());
    }
    // Cut to whole ticks, never rounded up into the next one.
    EXPECT_EQ(DateTime(kChristmas + nanoseconds{99}, minutes{0}).ToRoundTrip(), "2026-12-25T16:21:45.1234567+00:00");
}

TEST(DateTimeTest, TheEarliestAndLatestTimesAndALeapDayAreWrittenAndRead) {
    EXPECT_EQ(DateTime::MinValue().ToRoundTrip(), "0001-01-01T00:00:00.0000000+00:00");
    EXPECT_EQ(DateTime{}, DateTime::MinValue());
    // Midnight of year 1 at +14:00 is 14 hours before MinValue's moment in UTC, yet it must be
    // read: the range applies to the local time.
    for (const char* text : {"0001-01-01T00:00:00.0000000+00:00", "9999-12-31T23:59:59.9999999+00:00",
                             "0001-01-01T00:00:00.0000000+14:00", "2028-02-29T12:00:00.0000000-03:00"}) {
        const auto read = DateTime::ParseRoundTrip(text);
        ASSERT_TRUE(read) << text;
        EXPECT_EQ(read->ToRoundTrip(), text);
    }
}

TEST(DateTimeTest, OnlyTheExactRoundTripFormIsRead) {
    // Covers wrong shapes first, then values out of range in a correct shape; +14:01 is one minute
    // past the largest offset accepted. The literal with the other minus sign is split because
    // "08" directly after \x92 would be read as more hex digits.
    for (const char* text : {
             "",
             "junk",
             "2026-12-25T16:21:45.123456+00:00",    // six fractional digits
             "2026-12-25T16:21:45.12345678+00:00",  // eight
             "2026-12-25T16:21:45.1234567",         // no offset
             "2026-12-25T16:21:45.1234567Z",
             "2026-12-25T16:21:45+00:00",
             "2026-12-25 16:21:45.1234567+00:00",
             "2026-12-25T16:21:45,1234567+00:00",
             "2026-12-25T16:21:45.1234567+0000",
             "2026-12-25T16:21:45.1234567+00:00 ",
             " 2026-12-25T16:21:45.1234567+00:00",
             "2026-12-25t16:21:45.1234567+00:00",
             "+2026-12-25T16:21:45.1234567+00:00",
             "2026-1-25T16:21:45.1234567+00:00",
             "2026-12-25T16:21:45.1234567\xe2\x88\x92"
             "08:00",  // a minus sign that is not '-'
             "2026-12-25T16:21:45.12345a7+00:00",
             "0000-12-25T16:21:45.1234567+00:00",
             "2026-13-25T16:21:45.1234567+00:00",
             "2026-00-25T16:21:45.1234567+00:00",
             "2026-12-32T16:21:45.1234567+00:00",
             "2026-12-00T16:21:45.1234567+00:00",
             "2026-02-30T16:21:45.1234567+00:00",
             "2027-02-29T16:21:45.1234567+00:00",  // not a leap year
             "2026-12-25T24:00:00.0000000+00:00",
             "2026-12-25T16:60:45.1234567+00:00",
             "2026-12-25T16:21:60.1234567+00:00",
             "2026-12-25T16:21:45.1234567+14:01",
             "2026-12-25T16:21:45.1234567+15:00",
             "2026-12-25T16:21:45.1234567+05:60",
         }) {
        // The quotes make a leading or trailing space visible in the failure text.
        EXPECT_FALSE(DateTime::ParseRoundTrip(text)) << '"' << text << '"';
    }
}

TEST(DateTimeTest, AddsAndMeasuresByTheMomentWhateverTheOffsets) {
    // The constructor takes the UTC moment, so 10:00 at an offset of one hour is written as 11:00.
    const DateTime ten(sys_days{year{2026} / March / 1} + hours{10}, hours{1});
    EXPECT_EQ(ten.AddSeconds(1).ToRoundTrip(), "2026-03-01T11:00:01.0000000+01:00");
    EXPECT_EQ(ten.AddHours(-1.5).ToRoundTrip(), "2026-03-01T09:30:00.0000000+01:00");
    EXPECT_EQ(ten.AddDays(1).ToRoundTrip(), "2026-03-02T11:00:00.0000000+01:00");
    EXPECT_DOUBLE_EQ(ten.AddDays(2).HoursSince(ten), 48.0);
    // 59 * 60 seconds are 59 minutes, so the argument is 23 h 59 min later. The result is negative
    // and keeps its fraction.
    EXPECT_DOUBLE_EQ(ten.HoursSince(ten.AddHours(23).AddSeconds(59 * 60)), -(23.0 + 59.0 / 60.0));
    EXPECT_EQ(ten.AddHours(24) - ten, hours{24});

    // The same moment read at another offset is no time apart.
    const DateTime elsewhere(sys_days{year{2026} / March / 1} + hours{10}, hours{-8});
    EXPECT_EQ(elsewhere - ten, DateTime::Span{0});
    // Equality also compares the offset, so two values can be zero apart and still differ.
    EXPECT_NE(elsewhere, ten);

    // Arithmetic stops at the ends of the range instead of wrapping round.
    EXPECT_EQ(DateTime::MinValue().AddDays(-1), DateTime::MinValue());
    // 1e12 days are about 8.64e23 steps of 100 ns, far beyond a 64-bit integer, so the limit has
    // to apply before any such conversion. The result is the last local time at the value's own
    // offset, which is kept.
    EXPECT_EQ(ten.AddDays(1e12).ToRoundTrip(), "9999-12-31T23:59:59.9999999+01:00");
    EXPECT_EQ(DateTime::MinValue().AddHours(25).ToRoundTrip(), "0001-01-02T01:00:00.0000000+00:00");
}

}  // namespace
}  // namespace zen::test
