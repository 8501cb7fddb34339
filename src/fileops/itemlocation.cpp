/*
 * Derives item locations by joining or splitting the Relative path while keeping Root, and gives a
 * row's location and scan snapshot on one side.
 */
#include "fileops/itemlocation.h"

#include "engine/pathlists.h"
#include "engine/pathtext.h"
#include "engine/rowpaths.h"
#include "engine/scanresults.h"

namespace velmora {

QString ItemLocation::Full() const {
    return JoinPath(Root, Relative);
}

QString ItemLocation::Name() const {
    return FileName(Relative).toString();
}

ItemLocation ItemLocation::Folder() const {
    return {Root, ParentFolder(Relative)};
}

ItemLocation ItemLocation::Child(const QString& name) const {
    return {Root, JoinPath(Relative, name)};
}

ItemLocation RowLocation(const ScanResults& results, const TMyListItem& row, Side side) {
    return {RowRoot(results, row, side), RowRelativePath(results, row)};
}

ScannedItem RowScanned(const TMyListItem& row, Side side) {
    const EntryRecord* entry = side == Side::Source ? row.SourceEntry : row.TargetEntry;
    // Known is always true here; Data stays null when the row has no entry on that side.
    return {true, entry ? &entry->Data : nullptr};
}

}  // namespace velmora
