#pragma once

#include <QString>

#include "engine/rows.h"

namespace velmora {

struct ScanResults;

// The paths behind a row. With one pair they are relative to SideRoot(); with several pairs
// RowDir() already starts with the pair's root.
QString SideRoot(const ScanResults& results, Side side);
QString RowRelDir(const ScanResults& results, const TMyListItem& row);
QString RowDir(const ScanResults& results, const TMyListItem& row, Side side);
// The item itself: a file's path, or a directory row's directory.
QString RowItemPath(const ScanResults& results, const TMyListItem& row, Side side);
// RowDir joined with the name cell, for every row (directory rows end in " <DIR>").
QString RowNamePath(const ScanResults& results, const TMyListItem& row, Side side);
// The absolute path of the row's item on a side: SideRoot joined with RowItemPath.
QString RowFullPath(const ScanResults& results, const TMyListItem& row, Side side);
// The root of the row's pair on a side, and the item's path below it (a file's path, or a
// directory row's folder): what file operations reach the item through.
QString RowRoot(const ScanResults& results, const TMyListItem& row, Side side);
QString RowRelativePath(const ScanResults& results, const TMyListItem& row);

}  // namespace velmora
