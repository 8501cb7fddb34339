/*
 * Derives a row's directory, item and root paths from its key and the last scan's root lists. With
 * one pair, a key is relative to the side's single root. With several pairs, it begins with a pair
 * number and "/": RowDir and RowRoot turn that prefix into the pair's root, and RowRelDir drops
 * it.
 */
#include "engine/rowpaths.h"

#include <algorithm>

#include "engine/pathlists.h"
#include "engine/scanresults.h"

namespace velmora {

namespace {

const QStringList& Roots(const ScanResults& results, Side side) {
    return side == Side::Source ? results.LastSourceList : results.LastTargetList;
}

QString PathCellOf(const ScanResults& results, const TMyListItem& row) {
    return PathCell(row.Key(), results.PairCount).toString();
}

}  // namespace

QString SideRoot(const ScanResults& results, Side side) {
    const QStringList& roots = Roots(results, side);
    // With several pairs there is no single root, so this is empty and RowDir supplies the pair's
    // root instead.
    if (results.PairCount < 2 && !roots.isEmpty()) {
        return roots.front();
    }
    return {};
}

QString RowRelDir(const ScanResults& results, const TMyListItem& row) {
    const QString cell = PathCellOf(results, row);
    if (results.PairCount <= 1) {
        return cell;
    }
    // Drops the pair number: cell "2/sub" gives "sub", and cell "2/" (an item at the pair's top)
    // gives an empty path.
    const qsizetype slash = cell.indexOf(u'/');
    return slash < 0 ? cell : cell.mid(slash + 1);
}

QString RowDir(const ScanResults& results, const TMyListItem& row, Side side) {
    const QString cell = PathCellOf(results, row);
    if (results.PairCount <= 1 || cell.isEmpty()) {
        return cell;
    }
    const qsizetype slash = cell.indexOf(u'/');
    int pair = 1;
    if (slash >= 0) {
        pair = cell.left(slash).toInt();
        // A prefix that does not read as a number gives 0 from toInt, which the clamp turns into
        // pair 1.
        pair = std::clamp(pair, 1, results.PairCount);
    }
    const QStringList& roots = Roots(results, side);
    // A pair beyond the stored roots gets an empty root.
    const QString root = pair - 1 < roots.size() ? roots[pair - 1] : QString();
    return JoinPath(root, slash < 0 ? cell : cell.mid(slash + 1));
}

QString RowItemPath(const ScanResults& results, const TMyListItem& row, Side side) {
    const QString dir = RowDir(results, row, side);
    // A directory row's key ends in "/ <DIR>", so its path cell is the directory itself; only a
    // file gets its name joined.
    return row.IsDirectoryRow() ? dir : JoinPath(dir, row.Caption().toString());
}

QString RowNamePath(const ScanResults& results, const TMyListItem& row, Side side) {
    return JoinPath(RowDir(results, row, side), row.Caption().toString());
}

QString RowFullPath(const ScanResults& results, const TMyListItem& row, Side side) {
    return JoinPath(SideRoot(results, side), RowItemPath(results, row, side));
}

QString RowRoot(const ScanResults& results, const TMyListItem& row, Side side) {
    const QStringList& roots = Roots(results, side);
    if (results.PairCount < 2) {
        return roots.isEmpty() ? QString() : roots.front();
    }
    // Every key of a job of several pairs starts with its pair number and "/".
    const QStringView key = row.Key();
    const int pair = std::clamp(key.left(key.indexOf(u'/')).toInt(), 1, results.PairCount);
    return pair - 1 < roots.size() ? roots[pair - 1] : QString();
}

QString RowRelativePath(const ScanResults& results, const TMyListItem& row) {
    const QString dir = RowRelDir(results, row);
    return row.IsDirectoryRow() ? dir : JoinPath(dir, row.Caption().toString());
}

}  // namespace velmora
