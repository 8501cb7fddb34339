#pragma once

#include <QStringList>
#include <memory>
#include <vector>

#include "engine/entrymap.h"
#include "engine/entryvisibility.h"
#include "engine/rows.h"
#include "engine/timerules.h"
#include "platform/filetime.h"

namespace velmora {

// What the last completed scan (or refresh) leaves behind for the result list and the file
// operations. Written by the scan driver on its worker thread while `Scanning` is set; read
// by everyone else only while it is clear.
struct ScanResults {
    QStringList LastSourceList;
    QStringList LastTargetList;
    // The excluded folders of the last completed scan, as its job texts held them.
    QStringList ExcludedSourceList;
    QStringList ExcludedTargetList;
    int PairCount = 0;  // 0 until a scan has completed
    Tolerance EffectiveTolerance;
    bool SourceOnCdRom = false;
    // The UTC offset (seconds) that the scan applied to every time stamp.
    int64_t ScanUtcOffset = 0;
    // When the walk began (the file system's clock): an entry changed since then was not seen.
    FileTime ScanStarted;
    // What the scan listed; a removal of a listed folder keeps what it did not list.
    std::shared_ptr<const EntryVisibility> Visibility;

    // The two sides; the rows point into them, so they live as long as the rows.
    std::shared_ptr<const EntryMap> SourceMap = std::make_shared<EntryMap>();
    std::shared_ptr<const EntryMap> TargetMap = std::make_shared<EntryMap>();

    std::vector<TMyListItem> RowList;
    int RowCount = 0;
    int NewerSourceCount = 0;
    int NewerTargetCount = 0;
    int EqualCount = 0;

    // Folders that exist but could not be read, as "full path: reason"; they and their contents
    // were left out on both sides, as were the folders at the same place on the other side.
    QStringList UnreadableFolders;
    // The key prefixes of those folders ("sub/dir/", "2/sub/").
    QStringList UnreadablePrefixes;

    // Refresh is possible once a scan has completed.
    bool RefreshEnabled = false;
};

}  // namespace velmora
