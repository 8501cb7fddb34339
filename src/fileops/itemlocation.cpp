#include "fileops/itemlocation.h"

#include "engine/pathlists.h"
#include "engine/rowpaths.h"
#include "engine/scanresults.h"

namespace velmora {

QString ItemLocation::Full() const {
    return JoinPath(Root, Relative);
}

QString ItemLocation::Name() const {
    return Relative.mid(Relative.lastIndexOf(u'/') + 1);
}

ItemLocation ItemLocation::Folder() const {
    const qsizetype slash = Relative.lastIndexOf(u'/');
    return {Root, slash < 0 ? QString() : Relative.left(slash)};
}

ItemLocation ItemLocation::Child(const QString& name) const {
    return {Root, JoinPath(Relative, name)};
}

ItemLocation RowLocation(const ScanResults& results, const TMyListItem& row, Side side) {
    return {RowRoot(results, row, side), RowRelativePath(results, row)};
}

ScannedItem RowScanned(const TMyListItem& row, Side side) {
    const EntryRecord* entry = side == Side::Source ? row.SourceEntry : row.TargetEntry;
    return {true, entry ? &entry->Data : nullptr};
}

}  // namespace velmora
