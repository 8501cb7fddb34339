/*
 * Shows the scan driver's row vector as a flat table without copying it. Every query reads
 * straight from m_driver.Results.RowList and m_window.Columns, and each column's tag, mapped
 * through ColumnOfTag, picks the cell that CellText formats. A rebuild flag, switched inside model
 * resets, hides all rows while they are rebuilt. Sorting moves the view's selection into the rows'
 * Selected flags, lets ResultListCommands reorder the rows, then rebuilds the view's selection
 * from those flags.
 */
#include "ui/rowmodel.h"

#include <QMimeDatabase>

#include "engine/cellformat.h"
#include "ui/busycursor.h"

namespace velmora {

namespace {

// Maps the stored alignment code: 1 is right, 2 is centred, and 0 or any other value is left, all
// of them vertically centred.
Qt::Alignment AlignmentOf(int alignment) {
    switch (alignment) {
        case 1:
            return Qt::AlignRight | Qt::AlignVCenter;
        case 2:
            return Qt::AlignCenter;
        default:
            return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

}  // namespace

RowModel::RowModel(ScanDriver& driver, ResultListCommands& commands, const MainWindowModel& window,
                   QObject* parent)
    : QAbstractTableModel(parent), m_driver(driver), m_commands(commands), m_window(window) {}

bool RowModel::Available() const {
    return !m_rebuilding;
}

int RowModel::rowCount(const QModelIndex& parent) const {
    // A table has no children, so any valid parent gets no rows.
    if (parent.isValid() || !Available()) {
        return 0;
    }
    return static_cast<int>(m_driver.Results.RowList.size());
}

int RowModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_window.Columns.size());
}

QVariant RowModel::data(const QModelIndex& index, int role) const {
    // An index outside the current rows or columns gets an empty value instead of a read past the
    // vectors.
    if (!index.isValid() || !Available() || index.row() >= rowCount() ||
        index.column() >= columnCount()) {
        return {};
    }
    const ColumnLayout& column = m_window.Columns[index.column()];
    switch (role) {
        case Qt::ToolTipRole:
            // Names and paths are shortened in the middle to fit their columns.
            if (const Column shown = ColumnOfTag(column.Tag);
                shown != Column::Name && shown != Column::Path) {
                return {};
            }
            [[fallthrough]];
        case Qt::DisplayRole:
            return CellText(m_driver.Results, m_driver.Results.RowList[index.row()],
                            ColumnOfTag(column.Tag), m_driver.Options);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(AlignmentOf(column.Alignment));
        case Qt::DecorationRole:
            // Icons appear only in the name column and only while UseIcons is set.
            if (m_useIcons && ColumnOfTag(column.Tag) == Column::Name) {
                return IconFor(m_driver.Results.RowList[index.row()]);
            }
            return {};
        case SymbolRole:
            return static_cast<int>(m_driver.Results.RowList[index.row()].Symbol);
        default:
            return {};
    }
}

QVariant RowModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
        return {};
    }
    const ColumnLayout& column = m_window.Columns[section];
    if (role == Qt::DisplayRole) {
        return column.Caption;
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(AlignmentOf(column.Alignment));
    }
    return {};
}

QIcon RowModel::IconFor(const TMyListItem& row) const {
    // One MIME database serves every call; files are matched by extension only, so no file is
    // opened.
    static const QMimeDatabase database;
    const QMimeType type =
        row.IsDirectoryRow()
            ? database.mimeTypeForName(QStringLiteral("inode/directory"))
            : database.mimeTypeForFile(row.Caption().toString(), QMimeDatabase::MatchExtension);
    // Cached by MIME type name, so all rows of one type share a single theme lookup; a null icon
    // found for a type is cached too and not looked up again.
    const auto cached = m_icons.constFind(type.name());
    if (cached != m_icons.constEnd()) {
        return *cached;
    }
    // The type's own icon name is tried first, then its generic one.
    const QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    m_icons.insert(type.name(), icon);
    return icon;
}

void RowModel::BeginRebuild() {
    // The flag changes between the start and end of a reset, so the view asks rowCount again: it
    // sees zero rows here and the full list after EndRebuild.
    beginResetModel();
    m_rebuilding = true;
    endResetModel();
}

void RowModel::EndRebuild() {
    beginResetModel();
    m_rebuilding = false;
    endResetModel();
}

int RowModel::SectionOf(Column column) const {
    // Returns the first section whose tag maps to the column.
    for (int section = 0; section < columnCount(); ++section) {
        if (ColumnOfTag(m_window.Columns[section].Tag) == column) {
            return section;
        }
    }
    return -1;
}

int RowModel::SortSection() const {
    return SectionOf(ColumnOfTag(m_driver.SortOrder.Sort));
}

Qt::SortOrder RowModel::SortOrder() const {
    // An UpDown of zero counts as ascending.
    return m_driver.SortOrder.UpDown >= 0 ? Qt::AscendingOrder : Qt::DescendingOrder;
}

void RowModel::SortBySection(int section, QItemSelectionModel& selection) {
    if (!Available() || section < 0 || section >= columnCount()) {
        return;
    }
    const BusyCursor busy;
    RowsFromSelection(selection);
    // The rows hold the selection while they move: a selection model that still held the
    // scattered ranges a scan leaves would save and restore an index for every selected cell
    // around the layout change.
    selection.clearSelection();
    // The model updates no persistent indexes between these two signals, so the selection travels
    // in the rows' Selected flags instead.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    m_commands.MainListColumnClick(m_window.Columns[section].Tag);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    SelectionFromRows(selection);
}

void RowModel::RowsFromSelection(const QItemSelectionModel& selection) {
    std::vector<TMyListItem>& rows = m_driver.Results.RowList;
    // Every flag is cleared first, so rows outside the view's selection end up unselected.
    for (TMyListItem& row : rows) {
        row.Selected = false;
    }
    // By ranges: a million selected rows are one range, not a million indexes.
    const int count = static_cast<int>(rows.size());
    for (const QItemSelectionRange& range : selection.selection()) {
        // Each range is clamped to the rows that exist: a range of rows 5 to 9 over 8 rows marks
        // rows 5, 6 and 7.
        for (int row = std::max(range.top(), 0); row <= std::min(range.bottom(), count - 1);
             ++row) {
            rows[row].Selected = true;
        }
    }
}

void RowModel::SelectionFromRows(QItemSelectionModel& selection) const {
    // Runs of selected rows become one range each, so a million selected rows stay cheap.
    QItemSelection ranges;
    const std::vector<TMyListItem>& rows = m_driver.Results.RowList;
    const int last = columnCount() - 1;
    // Example: flags on rows 2, 3, 4 and 7 give two ranges, rows 2 to 4 and row 7, each spanning
    // column 0 to the last column.
    for (size_t i = 0; i < rows.size();) {
        if (!rows[i].Selected) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end + 1 < rows.size() && rows[end + 1].Selected) {
            ++end;
        }
        ranges.select(index(static_cast<int>(i), 0), index(static_cast<int>(end), last));
        i = end + 1;
    }
    // Emptied first: replacing one selection by another compares their ranges pair by pair,
    // which for the tens of thousands of ranges of a scan takes seconds.
    selection.clearSelection();
    selection.select(ranges, QItemSelectionModel::Select);
}

}  // namespace velmora
