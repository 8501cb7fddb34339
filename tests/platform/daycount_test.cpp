#include "platform/daycount.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace velmora {
namespace {

constexpr int64_t kSummerNoonUtc = 1719835200;  // 2024-07-01 12:00:00 UTC
constexpr int64_t kWinterNoonUtc = 1704110400;  // 2024-01-01 12:00:00 UTC

class DayCount : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
    }
};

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

}  // namespace
}  // namespace velmora
