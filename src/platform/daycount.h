#pragma once

#include <cstdint>

#include "platform/filetime.h"

namespace velmora {

// Day counts: days since 1899-12-30, the fraction being the time of day, milliseconds kept.
constexpr double kUnixEpochDayCount = 25569.0;

// The local zone's offset from UTC, in seconds, at the given instant (seconds since the epoch);
// 0 when the system cannot break the instant down.
int64_t UtcOffsetSecondsAt(int64_t unixSeconds);
// The offset in force now; a scan takes it once and applies it to every file.
int64_t CurrentUtcOffsetSeconds();

// A modification time shifted by `utcOffsetSeconds`, as a day count. The time is cut to whole
// milliseconds (towards the past). Days and the time of day are counted apart, so no second
// count a file system stores overflows; a shift that would overflow is left out. Far from today
// the count holds fewer of the milliseconds (see DisplayDateTime).
double DayCountFromFileTime(FileTime time, int64_t utcOffsetSeconds);

// The broken-down local time of an instant, as shown to the user. The calendar is the
// proleptic Gregorian one with astronomical year numbers (the year before 1 is 0), so every
// day count has a date: file systems store times hundreds of billions of years away.
struct LocalDateTime {
    int64_t year = 1899;
    int month = 12, day = 30;  // month 1..12, day 1..31
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    int dayOfWeek = 6;  // 0 Sunday .. 6 Saturday
};

// The true local time of a day count that a scan made with `scanUtcOffsetSeconds`: the scan's
// offset is taken back out and the zone's offset at that instant applied, so a summer file
// scanned in winter shows its summer time. Beyond the years the system's time functions reach
// (about two billion years either way) the scan's offset stays. A day count keeps every
// millisecond up to about the year 287,000; further away the time of day is as precise as the
// count (within about 11 minutes at the largest 64-bit second count), the date stays true. A count
// that is not finite gives 1899-12-30.
LocalDateTime DisplayDateTime(double dayCount, int64_t scanUtcOffsetSeconds);

}  // namespace velmora
