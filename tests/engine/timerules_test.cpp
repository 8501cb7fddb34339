/*
 * Tests time comparison: TimeRules predicates over day counts with a seconds and hours tolerance
 * and the IntTime option, SetUpTolerance choosing the tolerance that applies from the kinds of
 * file system on each side, and FileSystemName.
 */
#include "engine/timerules.h"

#include <gtest/gtest.h>

#include "temptree.h"

namespace velmora {
namespace {

constexpr double kT = 45000.5;  // a day count at noon
// Day counts use one day as 1.0, so a second is 1/86400 and an hour is 1/24.
constexpr double kSecond = 1.0 / 86400;
constexpr double kHour = 1.0 / 24;

TEST(TimeRules, PredicateTable) {
    struct Case {
        int seconds;
        int hours;
        bool intTime;
        double difference;  // b - a
        bool hourShift;
        bool older;  // IsOlder(a, b)
        bool differ;
        const char* why;
    };
    // IsOlder(a, b) holds when a is older by more than the tolerance. "12:00:00 against 11:00:01"
    // is 3599 s, within 2 s of the one forgiven hour. With IntTime and S = 2, 5 h + 1.5 s still
    // counts as an hour shift.
    const Case cases[] = {
        {2, 0, false, 1 * kSecond, false, false, false, "within two seconds"},
        {0, 0, false, 1 * kSecond, false, true, true, "no tolerance: one second counts"},
        {0, 0, false, 0.0005 * kSecond, false, false, false, "a millisecond of slack"},
        {2, 1, false, 3599 * kSecond, true, false, false, "12:00:00 against 11:00:01"},
        {2, 1, false, 2 * kHour, false, true, true, "two hours with one forgiven"},
        {2, 2, false, 2 * kHour, true, false, false, "two hours with two forgiven"},
        {0, 0, true, 5 * kHour, true, false, false, "IntTime forgives any whole hour"},
        {0, 0, true, 5 * kHour + 0.05 * kSecond, true, false, false, "within 0.1 s of an hour"},
        {0, 0, true, 5 * kHour + 0.2 * kSecond, false, true, true, "beyond 0.1 s of an hour"},
        {0, 0, true, 0.0, false, false, false, "equal times are no hour shift"},
        {2, 0, true, 5 * kHour + 1.5 * kSecond, true, false, false, "IntTime widens by S"},
        {0, 0, false, -3 * kSecond, false, false, true, "b older than a"},
    };
    for (const Case& c : cases) {
        ComparisonOptions options;
        options.IntTime = c.intTime;
        const TimeRules rules({c.seconds, c.hours}, options);
        const double a = kT;
        const double b = kT + c.difference;
        EXPECT_EQ(rules.HourShift(a, b), c.hourShift) << c.why;
        // HourShift must give the same answer with its arguments swapped.
        EXPECT_EQ(rules.HourShift(b, a), c.hourShift) << c.why << " (reversed)";
        EXPECT_EQ(rules.IsOlder(a, b), c.older) << c.why;
        EXPECT_EQ(rules.TimesDiffer(a, b), c.differ) << c.why;
    }
}

TEST(TimeRules, ToleranceFollowsTheFileSystemsAndNeverDrops) {
    test::TempTree tree;
    const QString disk = QString::fromStdString(tree.Root());
    struct Case {
        bool always;
        int seconds;
        int hours;
        QString source;
        QString target;
        Tolerance expected;
        const char* why;
    };
    // Like file systems give no tolerance unless Always is set, unlike ones switch it on, and zero
    // settings leave nothing even with Always.
    const Case cases[] = {
        {false, 2, 1, disk, disk, {0, 0}, "like file systems, Always off"},
        {true, 2, 1, disk, disk, {2, 1}, "Always applies it everywhere"},
        {false, 2, 1, "/proc", disk, {2, 1}, "unlike file systems"},
        {true, 0, 0, "/proc", disk, {0, 0}, "nothing to forgive"},
    };
    for (const Case& c : cases) {
        ComparisonOptions options;
        options.Always = c.always;
        options.Seconds = c.seconds;
        options.DaylightHours = c.hours;
        Tolerance tolerance;
        SetUpTolerance(tolerance, c.source, c.target, options);
        EXPECT_EQ(tolerance.EffectiveSeconds, c.expected.EffectiveSeconds) << c.why;
        EXPECT_EQ(tolerance.EffectiveHours, c.expected.EffectiveHours) << c.why;
    }
    // A second pair of like file systems keeps what the first switched on.
    ComparisonOptions options;
    options.Always = false;
    Tolerance tolerance;
    // The defaults give 2 seconds and 1 hour once unlike file systems switch the tolerance on, and
    // the later like pair does not lower it.
    SetUpTolerance(tolerance, "/proc", disk, options);
    SetUpTolerance(tolerance, disk, disk, options);
    EXPECT_EQ(tolerance.EffectiveSeconds, 2);
    EXPECT_EQ(tolerance.EffectiveHours, 1);
}

TEST(TimeRules, FileSystemNameOfAnUnreachablePathIsEmpty) {
    // /proc reports the file system name "proc", and an empty path gives an empty name.
    EXPECT_EQ(FileSystemName("/proc"), "proc");
    EXPECT_EQ(FileSystemName(""), "");
}

}  // namespace
}  // namespace velmora
