#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/fileitems.h"

namespace velmora {

// Called with the bytes copied so far and the file's size; returns false to cancel the copy.
using CopyProgressFn = std::function<bool(int64_t copied, int64_t total)>;
// Looks at an item of a copy as it is at that moment (kind Missing when absent); false refuses
// the copy.
using CopyCheckFn = std::function<bool(const ItemStatus& status)>;

enum class CopyFailure {
    None,
    System,               // `error` holds the errno (ECANCELED when `progress` cancelled)
    SourceRefused,        // the source check said no
    DestinationRefused,   // the destination check said no (or an item appeared there)
    ChangedWhileCopying,  // the source changed during the copy, twice
};

struct CopyResult {
    CopyFailure failure = CopyFailure::None;
    int error = 0;
    bool atSource = false;  // a System failure of reading the source (else of the destination)
    bool Succeeded() const { return failure == CopyFailure::None; }
};

struct CopyChecks {
    CopyProgressFn progress;
    // The source as it was opened, before anything is written.
    CopyCheckFn source;
    // The destination just before the copy takes its place. When it is absent then, the copy
    // never replaces an item that appears in the last moment.
    CopyCheckFn destination;
    // The scan saw nothing at the destination, and `destination` takes only that (or a folder,
    // which the rename refuses): a copy to another machine need not look first, the write
    // itself expects nothing there.
    bool destinationAbsent = false;
};

// Copies the file or symbolic link (as a link) `fromName` of the open folder `fromFolder` to
// `toName` in `toFolder`, keeping the source's modification time (ns) and permission bits;
// set-user-ID and set-group-ID are dropped when the copy's owner is not the source's owner,
// set-group-ID also when the group differs. The
// source is opened without following a link and without blocking, and must be a regular file.
// The copy is written to a temporary file in the destination folder and renamed over the
// destination only when complete, so a cancel, an error, a full disk or a crash never leaves a
// truncated file where a good one was; no temporary file stays behind. A source that changes
// while it is copied is copied once more; a folder of ours that we may not write is made
// writable for the moment of the copy.
CopyResult CopyFileAt(int fromFolder, const std::string& fromName, int toFolder,
                      const std::string& toName, const CopyChecks& checks);

}  // namespace velmora
