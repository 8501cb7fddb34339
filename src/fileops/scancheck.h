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
// scan did not list (filtered-out files, excluded folders, FIFOs and the like) and what was
// made or changed after the scan began.
KeepEntryFn KeepUnseenEntries(const ScanResults& results, const ItemLocation& folder,
                              bool isTarget);

}  // namespace velmora
