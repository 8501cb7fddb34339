/*
 * Checks the day count: a double holding days, where the Unix epoch is kUnixEpochDayCount and the
 * time of day is the fraction. It is computed from a file time's seconds and nanoseconds plus a
 * UTC offset, and DisplayDateTime turns it back into local calendar fields. The zone is set to one
 * with daylight saving, so the offset taken at scan time differs between winter and summer.
 */
#include "platform/daycount.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>

namespace velmora {
namespace {

constexpr int64_t kSummerNoonUtc = 1719835200;  // 2024-07-01 12:00:00 UTC
constexpr int64_t kWinterNoonUtc = 1704110400;  // 2024-01-01 12:00:00 UTC

class DayCount : public ::testing::Test {
protected:
    // Each test starts in Europe/Berlin, whose offset is 3600 s in winter and 7200 s in summer;
    // tzset makes the C library read the new TZ.
    void SetUp() override {
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
    }
};

// Nanoseconds are cut to whole milliseconds toward the past: 1,500,000 ns is 1 ms, or 1/86400000
// of a day, and −1 s plus 999,999,999 ns is −1 ms. An offset of 3600 s adds 1/24 of a day.
TEST_F(DayCount, EpochAndMillisecondsAreKeptAndCutTowardsThePast) {
    EXPECT_DOUBLE_EQ(DayCountFromFileTime({0, 0}, 0), kUnixEpochDayCount);
    EXPECT_DOUBLE_EQ(DayCountFromFileTime({0, 1500000}, 0), kUnixEpochDayCount + 1.0 / 86400000);
    EXPECT_DOUBLE_EQ(DayCountFromFileTime({-1, 999999999}, 0), kUnixEpochDayCount - 1.0 / 86400000);
    EXPECT_DOUBLE_EQ(DayCountFromFileTime({0, 0}, 3600), kUnixEpochDayCount + 1.0 / 24);
}

TEST_F(DayCount, OffsetsFollowDaylightSaving) {
    EXPECT_EQ(UtcOffsetSecondsAt(kWinterNoonUtc), 3600);
    EXPECT_EQ(UtcOffsetSecondsAt(kSummerNoonUtc), 7200);
}

// Both instants use the same winter offset, so the hour between them survives even though the wall
// clock shows 02:30 for both.
TEST_F(DayCount, OneScanOffsetKeepsTheTrueOrderAcrossTheClockChange) {
    // 2024-10-27 02:30 local happens twice; the later instant must stay later.
    const int64_t firstPass = 1729989000;   // 00:30 UTC, 02:30 CEST
    const int64_t secondPass = 1729992600;  // 01:30 UTC, 02:30 CET
    const int64_t scanOffset = UtcOffsetSecondsAt(kWinterNoonUtc);
    EXPECT_LT(DayCountFromFileTime({firstPass, 0}, scanOffset),
              DayCountFromFileTime({secondPass, 0}, scanOffset));
    EXPECT_NEAR(DayCountFromFileTime({secondPass, 0}, scanOffset) -
                    DayCountFromFileTime({firstPass, 0}, scanOffset),
                1.0 / 24, 1e-9);
}

// The stamp is made with the winter offset, yet the display gives 14:00: 12:00 UTC plus the summer
// offset in force at that instant. 250,000,000 ns shows as 250 ms.
TEST_F(DayCount, DisplayShowsTheTrueLocalTimeOfASummerFileScannedInWinter) {
    const int64_t winterOffset = 3600;
    const double stamp = DayCountFromFileTime({kSummerNoonUtc, 250 * 1000000}, winterOffset);
    const LocalDateTime shown = DisplayDateTime(stamp, winterOffset);
    EXPECT_EQ(shown.year, 2024);
    EXPECT_EQ(shown.month, 7);
    EXPECT_EQ(shown.day, 1);
    EXPECT_EQ(shown.hour, 14);  // CEST, not the 13:00 the winter offset would give
    EXPECT_EQ(shown.minute, 0);
    EXPECT_EQ(shown.millisecond, 250);
    EXPECT_EQ(shown.dayOfWeek, 1);  // Monday
}

// In UTC with offset 0, every second count, even the extremes of int64_t, must give its proleptic
// Gregorian date. dayOfWeek counts Sunday as 0, so 1 January 1601 (Monday) gives 1 and 1 January
// of year 0 (Saturday) gives 6.
TEST_F(DayCount, DisplayGivesTheTrueDateOfEverySecondCount) {
    setenv("TZ", "UTC", 1);
    tzset();
    constexpr int64_t kLargest = std::numeric_limits<int64_t>::max();
    constexpr int64_t kSmallest = std::numeric_limits<int64_t>::min();
    const struct {
        FileTime time;
        int64_t year;
        int month, day, dayOfWeek;
        int hour, minute, second, millisecond;  // -1: beyond what the day count keeps
    } cases[] = {
        {{kLargest, 999999999}, 292277026596, 12, 4, 0, -1, -1, -1, -1},
        {{kSmallest, 0}, -292277022657, 1, 27, 0, -1, -1, -1, -1},
        {{-11644473600, 0}, 1601, 1, 1, 1, 0, 0, 0, 0},
        {{-62167219200, 0}, 0, 1, 1, 6, 0, 0, 0, 0},  // the year before 1 is a leap year
        {{-62162121600, 0}, 0, 2, 29, 2, 0, 0, 0, 0},
        {{-1, 500000000}, 1969, 12, 31, 3, 23, 59, 59, 500},
        {{253402300800, 0}, 10000, 1, 1, 6, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time.seconds);
        const LocalDateTime shown = DisplayDateTime(DayCountFromFileTime(c.time, 0), 0);
        EXPECT_EQ(shown.year, c.year);
        EXPECT_EQ(shown.month, c.month);
        EXPECT_EQ(shown.day, c.day);
        EXPECT_EQ(shown.dayOfWeek, c.dayOfWeek);
        // At the extremes a double cannot keep the time of day, so only the date is checked there.
        if (c.hour >= 0) {
            EXPECT_EQ(shown.hour, c.hour);
            EXPECT_EQ(shown.minute, c.minute);
            EXPECT_EQ(shown.second, c.second);
            EXPECT_EQ(shown.millisecond, c.millisecond);
        }
    }
}

}  // namespace
}  // namespace velmora
