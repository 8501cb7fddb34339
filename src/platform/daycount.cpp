#include "platform/daycount.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace velmora {

namespace {

constexpr int64_t kMsPerDay = 86400000;
constexpr int64_t kSecondsPerDay = 86400;

// Beyond the day count of any 64-bit second count, and any zone's offset from UTC.
constexpr double kLargestDayCount = 2.0e14;
constexpr int64_t kLargestOffset = 2 * kSecondsPerDay;

int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Computed from the remainder: FloorDiv(a, b) * b itself overflows near the ends of int64.
int64_t FloorMod(int64_t a, int64_t b) {
    const int64_t r = a % b;
    return (r != 0 && ((r < 0) != (b < 0))) ? r + b : r;
}

// Days since 1970-01-01 and the milliseconds within that day (0 .. 86,399,999).
struct ClockTime {
    int64_t days = 0;
    int64_t msOfDay = 0;
};

// `msOfDay` may lie up to a few days outside 0 .. 86,399,999; whole days move into `days`.
ClockTime Normalized(int64_t days, int64_t msOfDay) {
    return {days + FloorDiv(msOfDay, kMsPerDay), FloorMod(msOfDay, kMsPerDay)};
}

// The zone's offset from UTC at the instant, when the system can break the instant down.
void ZoneOffsetAt(const ClockTime& instant, int64_t& offset) {
    int64_t seconds = 0;
    if (__builtin_mul_overflow(instant.days, kSecondsPerDay, &seconds) ||
        __builtin_add_overflow(seconds, instant.msOfDay / 1000, &seconds)) {
        return;
    }
    const time_t t = static_cast<time_t>(seconds);
    struct tm local;
    if (::localtime_r(&t, &local) != nullptr) {
        offset = local.tm_gmtoff;
    }
}

struct CivilDate {
    int64_t year;
    int month;
    int day;
};

// The proleptic Gregorian date of a day number (days since 1970-01-01), by whole 400-year
// eras of 146,097 days, so that no step overflows for any day count.
CivilDate CivilFromDays(int64_t days) {
    const int64_t z = days + 719468;  // days since 0000-03-01
    const int64_t era = FloorDiv(z, 146097);
    const int64_t dayOfEra = z - era * 146097;  // 0 .. 146,096
    const int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;  // 0 .. 399
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;  // 0 = March .. 11 = February
    const int day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    const int month =
        static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return {year, month, day};
}

}  // namespace

int64_t UtcOffsetSecondsAt(int64_t unixSeconds) {
    const time_t t = static_cast<time_t>(unixSeconds);
    struct tm local;
    if (::localtime_r(&t, &local) == nullptr) {
        return 0;
    }
    return local.tm_gmtoff;
}

int64_t CurrentUtcOffsetSeconds() {
    return UtcOffsetSecondsAt(static_cast<int64_t>(::time(nullptr)));
}

double DayCountFromFileTime(FileTime time, int64_t utcOffsetSeconds) {
    // Whole days and the time of day separately: no intermediate count can overflow.
    int64_t shifted = 0;
    if (__builtin_add_overflow(time.seconds, utcOffsetSeconds, &shifted)) {
        shifted = time.seconds;
    }
    const int64_t days = FloorDiv(shifted, kSecondsPerDay);
    const int64_t msOfDay = FloorMod(shifted, kSecondsPerDay) * 1000 + time.nanoseconds / 1000000;
    return kUnixEpochDayCount + static_cast<double>(days) +
           static_cast<double>(msOfDay) / static_cast<double>(kMsPerDay);
}

LocalDateTime DisplayDateTime(double dayCount, int64_t scanUtcOffsetSeconds) {
    LocalDateTime out;
    if (!std::isfinite(dayCount)) {
        return out;
    }
    // Whole days and the milliseconds of the day are kept apart: one millisecond count of a
    // far-away time overflows 64 bits. No file time gives a count beyond the clamp.
    const double clamped = std::clamp(dayCount, -kLargestDayCount, kLargestDayCount);
    const double wholeDays = std::floor(clamped);
    int64_t days = static_cast<int64_t>(wholeDays) - static_cast<int64_t>(kUnixEpochDayCount);
    int64_t msOfDay = static_cast<int64_t>(std::llround((clamped - wholeDays) * kMsPerDay));
    // From the scan's local time back to the instant, then into the zone's time at that date.
    const int64_t scanOffset = std::clamp(scanUtcOffsetSeconds, -kLargestOffset, kLargestOffset);
    const ClockTime instant = Normalized(days, msOfDay - scanOffset * 1000);
    int64_t zoneOffset = scanOffset;
    ZoneOffsetAt(instant, zoneOffset);
    const ClockTime local = Normalized(instant.days, instant.msOfDay + zoneOffset * 1000);
    days = local.days;
    msOfDay = local.msOfDay;

    const CivilDate date = CivilFromDays(days);
    out.year = date.year;
    out.month = date.month;
    out.day = date.day;
    out.hour = static_cast<int>(msOfDay / 3600000);
    out.minute = static_cast<int>(msOfDay / 60000 % 60);
    out.second = static_cast<int>(msOfDay / 1000 % 60);
    out.millisecond = static_cast<int>(msOfDay % 1000);
    out.dayOfWeek = static_cast<int>(FloorMod(days + 4, 7));  // 1970-01-01 was a Thursday
    return out;
}

}  // namespace velmora
