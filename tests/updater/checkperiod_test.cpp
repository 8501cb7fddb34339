/*
 * Checks when an update fetch is due for each check mode. Times are fractional day counts: the
 * whole part counts days from the origin used in the second test, and the fraction is the time of
 * day. The second test checks that NowDayCount builds such a count from the local clock.
 */
#include "updater/checkperiod.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <cmath>

namespace velmora {
namespace {

constexpr double kHour = 1.0 / 24;
constexpr double kMinute = kHour / 60;
// One millisecond as a fraction of a day, used to land just short of a boundary.
constexpr double kMs = kMinute / 60000;
constexpr double kToday = 46000.0;  // midnight of a day

TEST(FetchDue, EachModeWaitsItsPeriod) {
    const struct {
        const char* why;
        int mode;
        double now;
        double last;
        bool fetch;
    } cases[] = {
        {"menu: always", kManualCheck, kToday, kToday, true},
        {"never", 0, kToday + 5000, kToday, false},
        {"every start", 5, kToday, kToday, true},
        {"unknown mode", 6, kToday + 5000, kToday, false},
        {"unknown negative mode", -2, kToday + 5000, kToday, false},
        {"weekly, 13 days 23 hours", 3, kToday + 13 + 23 * kHour, kToday, false},
        {"weekly, 14 days", 3, kToday + 14, kToday, true},
        {"weekly, 14 days less a millisecond", 3, kToday + 14 - kMs, kToday, false},
        {"weekly, 14 days back", 3, kToday, kToday + 14, true},
        {"daily, yesterday 23:59 now 00:01", 4, kToday + kMinute, kToday - kMinute, true},
        {"daily, same day", 4, kToday + 23 * kHour, kToday + kMinute, false},
        {"daily, at midnight of the next day", 4, kToday + 1, kToday + 0.5, true},
        {"daily, last in the future", 4, kToday, kToday + 1.5, true},
        {"yearly, one and a half years", 1, kToday + 548, kToday, false},
        {"yearly, 730.5 days less a millisecond", 1, kToday + 730.5 - kMs, kToday, false},
        {"yearly, 730.5 days", 1, kToday + 730.5, kToday, true},
        {"monthly, 60 days", 2, kToday + 60, kToday, false},
        {"monthly, 60.875 days", 2, kToday + 60.875, kToday, true},
        {"yearly, never checked", 1, kToday, 0, true},
        {"monthly, never checked", 2, kToday, 0, true},
        {"weekly, never checked", 3, kToday, 0, true},
        {"daily, never checked", 4, kToday, 0, true},
        {"weekly, last not a number", 3, kToday, std::nan(""), true},
    };
    // By these cases, mode 3 waits 14 whole days, mode 2 waits 60.875 and mode 1 waits 730.5, with
    // the exact length due and one millisecond less not. Mode 4 is due once the calendar day
    // changes. A last check of 0, NaN or later than now is due, and modes 0, 6 and -2 never fetch.
    for (const auto& c : cases) {
        EXPECT_EQ(FetchDue(c.mode, c.now, c.last), c.fetch) << c.why;
    }
}

TEST(FetchDue, NowIsTheLocalDateAndTime) {
    const QDateTime before = QDateTime::currentDateTime();
    const double now = NowDayCount();
    const QDate origin(1899, 12, 30);
    // The whole part must be the days from the origin to today, and the fraction must match the
    // local time of day within a minute.
    EXPECT_EQ(static_cast<qint64>(std::floor(now)), origin.daysTo(before.date()));
    EXPECT_NEAR((now - std::floor(now)) * 86400.0, before.time().msecsSinceStartOfDay() / 1000.0,
                60.0);
}

}  // namespace
}  // namespace velmora
