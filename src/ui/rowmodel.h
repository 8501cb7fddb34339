#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <QItemSelectionModel>

#include "engine/resultlistcommands.h"
#include "engine/scandriver.h"
#include "settings/mainwindowmodel.h"

namespace velmora {

// The result list as a virtual table: one row per TMyListItem, the columns in the window's
// layout (each column's tag says which cell it shows), cell texts formatted only when the view
// asks for them. No data is copied. UI thread only; while the rows are rebuilt on the scan's
// thread (between BeginRebuild and EndRebuild) the model is empty.
class RowModel : public QAbstractTableModel {
public:
    // The row's result symbol (the ResultSymbol's value), for colouring.
    static constexpr int SymbolRole = Qt::UserRole + 1;

    RowModel(ScanDriver& driver, ResultListCommands& commands, const MainWindowModel& window,
             QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // File icons from the desktop's icon theme beside the names (UseIcons), looked up only for
    // the rows the view shows, once per MIME type.
    void SetUseIcons(bool use) { m_useIcons = use; }

    // Around a scan or refresh: the view shows nothing while the rows are rebuilt, then the
    // whole new list at once.
    void BeginRebuild();
    void EndRebuild();

    // Which cell a column shows (a Column's tag), and the column that shows a cell (-1: none).
    int Tag(int section) const { return m_window.Columns[section].Tag; }
    int SectionOf(Column column) const;

    // The rows behind the list, for measuring them; not while they are rebuilt.
    const std::vector<TMyListItem>& Rows() const { return m_driver.Results.RowList; }

    // The column whose tag is the sort column, and the direction, for the header's indicator.
    int SortSection() const;
    Qt::SortOrder SortOrder() const;

    // A header click: the view's selection goes into the rows, the rows are sorted by the
    // column (again: the other direction), and the selection comes back at the rows' new places.
    void SortBySection(int section, QItemSelectionModel& selection);

    // The rows' selection flags from the view, and the view's selection from the flags.
    void RowsFromSelection(const QItemSelectionModel& selection);
    void SelectionFromRows(QItemSelectionModel& selection) const;

private:
    bool Available() const;

    ScanDriver& m_driver;
    ResultListCommands& m_commands;
    const MainWindowModel& m_window;
    QIcon IconFor(const TMyListItem& row) const;

    bool m_rebuilding = false;
    bool m_useIcons = false;
    mutable QHash<QString, QIcon> m_icons;
};

}  // namespace velmora
