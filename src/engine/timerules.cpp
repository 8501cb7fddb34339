/*
 * Decides when two modification times, given as day counts, count as the same. SetUpTolerance
 * switches the forgiven seconds and hour shifts on for a scan once the roots' file systems differ
 * or the settings insist. TimeRules turns that tolerance into predicates in days.
 */
#include "engine/timerules.h"

#include <cmath>

#include "engine/pathchecks.h"
#include "platform/filesystemtype.h"
#include "platform/namecodec.h"

namespace velmora {

QString FileSystemName(const QString& path) {
    // The disk of another machine is out of sight: its type is unknown, and "host:path" must not
    // be looked up here as a folder of this machine.
    if (IsRemoteRoot(path)) {
        return {};
    }
    return QString::fromStdString(FileSystemType(EncodeName(path))).left(31);
}

void SetUpTolerance(Tolerance& tolerance, const QString& sourceRoot, const QString& targetRoot,
                    const ComparisonOptions& options) {
    // With both settings at zero nothing is switched on, and whatever earlier pairs put in force
    // stays.
    if (options.DaylightHours == 0 && options.Seconds == 0) {
        return;
    }
    const QString sourceName = FileSystemName(sourceRoot);
    const QString targetName = FileSystemName(targetRoot);
    // Two roots whose type cannot be queried both give the empty name and so count as alike.
    if (options.Always || sourceName.compare(targetName, Qt::CaseInsensitive) != 0) {
        tolerance.EffectiveHours = options.DaylightHours;
        tolerance.EffectiveSeconds = options.Seconds;
    }
}

// Example: 2 effective seconds give a tolerance of 2.001 / 86400, about 2.3e-5 days.
TimeRules::TimeRules(const Tolerance& tolerance, const ComparisonOptions& options)
    : m_tolerance((tolerance.EffectiveSeconds + 0.001) / 86400.0),
      m_hours(tolerance.EffectiveHours),
      m_seconds(tolerance.EffectiveSeconds),
      m_intTime(options.IntTime) {}

bool TimeRules::HourShift(double a, double b) const {
    const double d = std::fabs(b - a);
    for (int i = 1; i <= m_hours; ++i) {
        // Example: with N = 1 and 2 seconds, a difference of one hour plus 1.5 seconds lies within
        // the tolerance of 1/24 day, so it is a forgiven shift.
        if (std::fabs(d - i / 24.0) <= m_tolerance) {
            return true;
        }
    }
    if (m_intTime && d > m_tolerance) {
        const double hours = 24.0 * d;
        // Rounds the hour count half up. Under IntTime any whole number of hours is forgiven, with
        // the effective seconds plus 0.1 s as slack. Differences within the plain tolerance are
        // left to the callers' own comparison.
        const double whole = std::floor(hours) + (hours - std::floor(hours) >= 0.5 ? 1.0 : 0.0);
        if (std::fabs(hours - whole) <= (m_seconds + 0.1) / 3600.0) {
            return true;
        }
    }
    return false;
}

bool TimeRules::IsOlder(double a, double b) const {
    return !HourShift(a, b) && a + m_tolerance < b;
}

bool TimeRules::TimesDiffer(double a, double b) const {
    return !HourShift(a, b) && std::fabs(a - b) > m_tolerance;
}

}  // namespace velmora
