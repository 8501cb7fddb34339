// The main window's file context menus (F11, F12): the selected items of one side.

#include <QCursor>
#include <QItemSelectionModel>
#include <QTableView>

#include "ui/filecontextmenu.h"
#include "ui/selectedrows.h"
#include "ui/tmainform.h"

namespace velmora {

void TMainForm::OpenContextClick(Side side) {
    // A running scan empties the list while it rebuilds the rows: then nothing is selected.
    // Other commands leave the rows in place, so the menu is offered while they run.
    const std::vector<int> rows = m_rowModel.rowCount() > 0
                                      ? SelectedRowNumbers(*m_mainList->selectionModel())
                                      : std::vector<int>();
    FileContextMenu::Show(ContextMenuPaths(m_commands.Driver.Results, rows, side), QCursor::pos(),
                          m_interaction, this);
}

}  // namespace velmora
