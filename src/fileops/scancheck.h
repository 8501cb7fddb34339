#pragma once

#include <QString>

#include "engine/entrymap.h"
#include "fileops/itemlocation.h"
#include "platform/fileitems.h"

namespace velmora {

struct ScanResults;

// Whether an item is still what the scan recorded (nullptr: nothing): the same kind, and for
// files and links the same size and modification time to the nanosecond.
bool StillAsScanned(const ItemStatus& now, const EntryData* scanned, int64_t scanUtcOffset);

// The entries that the removal of the listed folder `folder` must leave in place: what the
// scan did not list (filtered-out files, excluded folders, folders left out because one side
// could not be read, the job's other roots, FIFOs and the like) and what was made or changed
// after the scan began.
KeepEntryFn KeepUnseenEntries(const ScanResults& results, const ItemLocation& folder,
                              bool isTarget);

// A folder whose contents the scan did not list at all: left out because it (or the folder at
// its place on the other side) could not be read, or one of the job's roots.
bool ContentsUnlisted(const ScanResults& results, const QString& fullPath,
                      const ItemStatus& status);

}  // namespace velmora
