#pragma once

#include <QString>

#include "engine/entrymap.h"
#include "engine/rows.h"

namespace velmora {

struct ScanResults;

// An item of a compared tree as file operations reach it: the root the user named (which may
// be a link) and the path below it, where no link is ever followed.
struct ItemLocation {
    QString Root;
    QString Relative;  // "" for the root itself

    QString Full() const;
    QString Name() const;
    // The folder that holds the item.
    ItemLocation Folder() const;
    ItemLocation Child(const QString& name) const;
};

// The row's item on a side: a file, or a directory row's folder.
ItemLocation RowLocation(const ScanResults& results, const TMyListItem& row, Side side);

// What the scan saw at an item, so that an operation goes ahead only while the item is still so.
struct ScannedItem {
    bool Known = false;               // false: the item was not scanned; nothing to compare
    const EntryData* Data = nullptr;  // nullptr: the scan found nothing there
};

ScannedItem RowScanned(const TMyListItem& row, Side side);

}  // namespace velmora
