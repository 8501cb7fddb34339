#pragma once

#include <QString>

#include "engine/comparisonoptions.h"

namespace velmora {

// The file-system type of the volume that holds `path` (at most 31 characters), empty when
// it cannot be queried or `path` is on another machine.
QString FileSystemName(const QString& path);

// The time tolerance in force for a scan and the rows built from it.
struct Tolerance {
    int EffectiveSeconds = 0;  // S
    int EffectiveHours = 0;    // N
};

// Switches the tolerance on for the pair when the settings ask for it; never lowers it, so one
// pair of unlike file systems (or `Always`) puts it in force for every pair of the scan.
void SetUpTolerance(Tolerance& tolerance, const QString& sourceRoot, const QString& targetRoot,
                    const ComparisonOptions& options);

// The time predicates on two day counts under a tolerance. Immutable; any thread.
class TimeRules {
public:
    TimeRules(const Tolerance& tolerance, const ComparisonOptions& options);

    // The two times differ by a forgiven whole number of hours.
    bool HourShift(double a, double b) const;
    // `a` is older than `b` by more than the tolerance, and not by a forgiven hour shift.
    bool IsOlder(double a, double b) const;
    bool TimesDiffer(double a, double b) const;

private:
    double m_tolerance;  // in days: the effective seconds plus one millisecond of slack
    int m_hours;
    int m_seconds;
    bool m_intTime;
};

}  // namespace velmora
