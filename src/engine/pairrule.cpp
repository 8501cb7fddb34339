/*
 * Counts the non-empty lines of each list and turns the two counts into a PairRule; an imbalance
 * is reported before the empty case, so its message names the larger side.
 */
#include "engine/pairrule.h"

#include <algorithm>

namespace velmora {

namespace {

qsizetype NonEmpty(const QStringList& lines) {
    return std::count_if(lines.begin(), lines.end(),
                         [](const QString& line) { return !line.isEmpty(); });
}

}  // namespace

PairRule CheckPairs(const QStringList& sourceLines, const QStringList& targetLines) {
    const qsizetype sources = NonEmpty(sourceLines);
    const qsizetype targets = NonEmpty(targetLines);
    if (targets < sources) {
        return {QStringLiteral("More sources than targets"), false};
    }
    if (sources < targets) {
        return {QStringLiteral("More targets than sources"), false};
    }
    // Reached only with equal counts, so zero here means both lists are empty or hold only empty
    // lines.
    if (sources == 0) {
        return {QStringLiteral("No source/target pair"), false};
    }
    return {QString(), true};
}

}  // namespace velmora
