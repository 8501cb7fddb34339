#include "platform/daycount.h"

#include <cmath>
#include <ctime>

namespace velmora {

namespace {

constexpr int64_t kMsPerDay = 86400000;
constexpr int64_t kSecondsPerDay = 86400;

int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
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
    const int64_t msOfDay = (shifted - days * kSecondsPerDay) * 1000 + time.nanoseconds / 1000000;
    return kUnixEpochDayCount + static_cast<double>(days) +
           static_cast<double>(msOfDay) / static_cast<double>(kMsPerDay);
}

LocalDateTime DisplayDateTime(double dayCount, int64_t scanUtcOffsetSeconds) {
    const int64_t shiftedMs =
        static_cast<int64_t>(std::llround((dayCount - kUnixEpochDayCount) * kMsPerDay));
    const int64_t instantMs = shiftedMs - scanUtcOffsetSeconds * 1000;
    const time_t seconds = static_cast<time_t>(FloorDiv(instantMs, 1000));
    LocalDateTime out;
    struct tm local;
    if (::localtime_r(&seconds, &local) == nullptr) {
        return out;
    }
    out.year = local.tm_year + 1900;
    out.month = local.tm_mon + 1;
    out.day = local.tm_mday;
    out.hour = local.tm_hour;
    out.minute = local.tm_min;
    out.second = local.tm_sec;
    out.millisecond = static_cast<int>(instantMs - static_cast<int64_t>(seconds) * 1000);
    out.dayOfWeek = local.tm_wday;
    return out;
}

}  // namespace velmora
