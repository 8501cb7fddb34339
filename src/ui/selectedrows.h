#pragma once

#include <QItemSelectionModel>
#include <vector>

namespace velmora {

// The result list's selection by rows, read from its ranges. The list selects whole rows and its
// selection model keeps ranges that do not overlap, so this costs a step per range (or per row
// listed), where selectedRows() makes an index and a table entry for every selected row: after
// Select all on a million rows, a second and 100 MB. UI thread.
int SelectedRowCount(const QItemSelectionModel& selection);
// Ascending.
std::vector<int> SelectedRowNumbers(const QItemSelectionModel& selection);

}  // namespace velmora
