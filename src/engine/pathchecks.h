#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// `path` moved from one side's roots to the other's: the first own root that is a prefix of
// `path` (case ignored, a plain prefix test) is replaced by the other list's root at the same
// position. Unchanged when no root matches.
QString CounterpartPath(const QString& path, const QStringList& ownRoots,
                        const QStringList& otherRoots);

// Whether an excluded entry counts as present before a scan: always when `dirExists` (the
// "Dir exists" setting) is off or the entry is a mask ("*" or "?") or a path of another machine
// (asking that machine for each entry would cost a connection each), else when it is a folder.
bool ExcludedEntryPresent(const QString& entry, bool dirExists);

// Whether `root` names a folder of another machine (or is meant to: also when it is not valid).
bool IsRemoteRoot(const QString& root);

}  // namespace velmora
