/*
 * Checks that SelectedRowNumbers lists each selected row once, in ascending order, and that
 * SelectedRowCount counts the same rows, for ranges selected out of order and overlapping; both
 * must be empty after clearing.
 */
#include "ui/selectedrows.h"

#include <gtest/gtest.h>
#include <QStandardItemModel>

namespace velmora {
namespace {

TEST(SelectedRows, CountAndListRowsOfRangesSelectedInAnyOrderAndOverlapping) {
    QStandardItemModel model(10, 3);
    QItemSelectionModel selection(&model);
    // Each range covers all three columns, so whole rows are selected.
    const auto selectRows = [&](int top, int bottom) {
        selection.select(QItemSelection(model.index(top, 0), model.index(bottom, 2)),
                         QItemSelectionModel::Select);
    };
    selectRows(5, 5);
    selectRows(1, 2);
    selectRows(2, 3);  // row 2 twice
    EXPECT_EQ(SelectedRowNumbers(selection), std::vector<int>({1, 2, 3, 5}));
    EXPECT_EQ(SelectedRowCount(selection), 4);
    selection.clearSelection();
    EXPECT_TRUE(SelectedRowNumbers(selection).empty());
    EXPECT_EQ(SelectedRowCount(selection), 0);
}

}  // namespace
}  // namespace velmora
