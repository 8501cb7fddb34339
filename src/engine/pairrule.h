#pragma once

#include <QStringList>

namespace velmora {

struct PairRule {
    // "More sources than targets", "More targets than sources", "No source/target pair", or
    // empty when the pairs are complete.
    QString message;
    // As many sources as targets, and at least one.
    bool complete = false;
};

// Only the counts of non-empty lines are compared: the job pairs its roots by position among
// the non-empty entries, so empty lines in between do not matter.
PairRule CheckPairs(const QStringList& sourceLines, const QStringList& targetLines);

}  // namespace velmora
