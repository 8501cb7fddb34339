#include "updater/checkperiod.h"

#include <QDateTime>
#include <cmath>

namespace velmora {

namespace {

constexpr double kMsPerDay = 86400000.0;

// Whole periods between the two moments, at least two of them.
bool TwoPeriodsApart(double now, double last, double periodMs) {
    const double apart = std::fabs(now - last);
    if (!std::isfinite(apart)) {
        return true;
    }
    // Day counts hold whole milliseconds; rounding takes away the float's error in them.
    const double ms = std::round(apart * kMsPerDay);
    return std::floor(ms / periodMs) >= 2;
}

}  // namespace

bool FetchDue(int mode, double now, double last) {
    switch (mode) {
        case kManualCheck:
        case 5:
            return true;
        case 1:
            return TwoPeriodsApart(now, last, 31557600000.0);
        case 2:
            return TwoPeriodsApart(now, last, 2629800000.0);
        case 3:
            return TwoPeriodsApart(now, last, 604800000.0);
        case 4: {
            const double dayStart = std::floor(last);
            return !(dayStart <= now && now < dayStart + 1);
        }
        default:
            return false;
    }
}

double NowDayCount() {
    const QDateTime now = QDateTime::currentDateTime();
    return static_cast<double>(QDate(1899, 12, 30).daysTo(now.date())) +
           now.time().msecsSinceStartOfDay() / kMsPerDay;
}

}  // namespace velmora
