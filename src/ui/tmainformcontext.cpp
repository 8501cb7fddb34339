// The main window's file context menus (F11, F12): the selected items of one side.

#include <QCursor>
#include <QItemSelectionModel>
#include <QTableView>
#include <algorithm>

#include "ui/filecontextmenu.h"
#include "ui/tmainform.h"

namespace velmora {

void TMainForm::OpenContextClick(Side side) {
    // A running scan empties the list while it rebuilds the rows: then nothing is selected.
    // Other commands leave the rows in place, so the menu is offered while they run.
    std::vector<int> rows;
    if (m_rowModel.rowCount() > 0) {
        for (const QModelIndex& index : m_mainList->selectionModel()->selectedRows()) {
            rows.push_back(index.row());
        }
    }
    std::sort(rows.begin(), rows.end());
    FileContextMenu::Show(ContextMenuPaths(m_commands.Driver.Results, rows, side), QCursor::pos(),
                          m_interaction, this);
}

}  // namespace velmora
