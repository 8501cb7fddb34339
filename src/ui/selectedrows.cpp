/*
 * Counts and lists the selected rows straight from the selection's ranges, skipping invalid
 * ranges.
 */
#include "ui/selectedrows.h"

#include <algorithm>

namespace velmora {

int SelectedRowCount(const QItemSelectionModel& selection) {
    int count = 0;
    for (const QItemSelectionRange& range : selection.selection()) {
        if (range.isValid()) {
            // height() is the number of rows a range spans, so a range of rows 3 to 7 adds five.
            count += range.height();
        }
    }
    return count;
}

std::vector<int> SelectedRowNumbers(const QItemSelectionModel& selection) {
    const QItemSelection ranges = selection.selection();
    std::vector<int> rows;
    for (const QItemSelectionRange& range : ranges) {
        if (!range.isValid()) {
            continue;
        }
        for (int row = range.top(); row <= range.bottom(); ++row) {
            rows.push_back(row);
        }
    }
    // Sorted because the ranges need not come in row order.
    std::sort(rows.begin(), rows.end());
    return rows;
}

}  // namespace velmora
