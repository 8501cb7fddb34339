/*
 * Measures the list's columns against a sample of rows and sets their widths. ContentWidths takes
 * the widest of each column's caption and sampled cells. FitColumns applies those widths and hands
 * the viewport's spare or missing pixels to the name and path columns through ResizeTextColumns,
 * and FitWindowAndColumns first widens the window within its screen. WidenValueColumns only ever
 * grows the other columns.
 */
#include "ui/columnfit.h"

#include <QHeaderView>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <algorithm>
#include <numeric>

#include "ui/rowmodel.h"

namespace velmora {

namespace {

// Room around a cell's text: the coloured rows' insets (4 and 6 pixels) and the plain drawing's
// margins both fit in it, and the grid line.
constexpr int kCellPadding = 14;

// Only names and paths are capped by kMaxTextColumnWidth and share spare width; every other column
// is a value column.
bool IsTextColumn(Column column) {
    return column == Column::Name || column == Column::Path;
}

Column ColumnAt(const RowModel& model, int section) {
    return ColumnOfTag(model.Tag(section));
}

// The view's own icon width when one is set, else the style's small icon size, plus 4 pixels.
int IconWidth(const QTableView& view) {
    const int side = view.iconSize().isValid()
                         ? view.iconSize().width()
                         : view.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &view);
    return side + 4;
}

int ColumnsTotal(const std::vector<int>& widths) {
    return std::accumulate(widths.begin(), widths.end(), 0);
}

}  // namespace

// Example: 1000 rows with edge 300 and spread 400 give rows 0 to 299, every 2.5th row rounded down
// (0, 2, 5, 7 and so on), rows 700 to 999 and the two largest-size rows, then sorted with
// duplicates removed. The 64-bit product keeps count times n from overflowing.
std::vector<int> SampleRows(const std::vector<TMyListItem>& rows, int edge, int spread) {
    const int count = static_cast<int>(rows.size());
    std::vector<int> sample;
    if (count == 0) {
        return sample;
    }
    for (int row = 0; row < std::min(edge, count); ++row) {
        sample.push_back(row);
    }
    for (int n = 0; n < spread; ++n) {
        sample.push_back(static_cast<int>(static_cast<int64_t>(count) * n / spread));
    }
    for (int row = std::max(count - edge, 0); row < count; ++row) {
        sample.push_back(row);
    }
    // Both searches need at least one row, which the early return guarantees; on ties the first of
    // the largest rows is taken.
    const auto bySource = std::max_element(
        rows.begin(), rows.end(),
        [](const auto& a, const auto& b) { return a.SourceSize() < b.SourceSize(); });
    const auto byTarget = std::max_element(
        rows.begin(), rows.end(),
        [](const auto& a, const auto& b) { return a.TargetSize() < b.TargetSize(); });
    sample.push_back(static_cast<int>(bySource - rows.begin()));
    sample.push_back(static_cast<int>(byTarget - rows.begin()));
    std::sort(sample.begin(), sample.end());
    sample.erase(std::unique(sample.begin(), sample.end()), sample.end());
    return sample;
}

std::vector<int> ContentWidths(const QTableView& view, const RowModel& model) {
    const QFontMetrics metrics = view.fontMetrics();
    const std::vector<int> sample = SampleRows(model.Rows());
    std::vector<int> widths;
    for (int section = 0; section < model.columnCount(); ++section) {
        // The header's hint is the floor, so a caption is never cut by narrow cells.
        int width = view.horizontalHeader()->sectionSizeHint(section);
        for (const int row : sample) {
            const QModelIndex cell = model.index(row, section);
            int cellWidth = metrics.horizontalAdvance(cell.data().toString()) + kCellPadding;
            if (cell.data(Qt::DecorationRole).isValid()) {
                cellWidth += IconWidth(view);
            }
            width = std::max(width, cellWidth);
        }
        if (IsTextColumn(ColumnAt(model, section))) {
            width = std::min(width, kMaxTextColumnWidth);
        }
        widths.push_back(width);
    }
    return widths;
}

bool ColumnsAsDesigned(const MainWindowModel& window) {
    const auto designed = MainWindowModel::DesignedColumns();
    // Only the widths are compared; a saved window width other than zero means a placement was
    // kept.
    return window.Width == 0 &&
           std::equal(
               window.Columns.begin(), window.Columns.end(), designed.begin(),
               [](const ColumnLayout& a, const ColumnLayout& b) { return a.Width == b.Width; });
}

void FitColumns(QTableView& view, const RowModel& model) {
    const std::vector<int> widths = ContentWidths(view, model);
    for (int section = 0; section < static_cast<int>(widths.size()); ++section) {
        view.setColumnWidth(section, widths[section]);
    }
    // The viewport's width less the fitted total is negative when the columns overflow, and then
    // the name and path columns give that amount up.
    ResizeTextColumns(view, model, view.viewport()->width() - ColumnsTotal(widths));
}

void FitWindowAndColumns(QWidget& window, QTableView& view, const RowModel& model) {
    // Example: columns needing 1200 pixels in a 900-pixel viewport give needed 300, so a
    // 1000-pixel window asks for 1300, limited to the screen's width less the frame.
    const int needed = ColumnsTotal(ContentWidths(view, model)) - view.viewport()->width();
    const int frame = window.frameGeometry().width() - window.width();
    const int available = window.screen()->availableGeometry().width() - frame;
    // The max keeps the upper bound at or above the current width, as clamp requires, so a window
    // already wider than its screen keeps its width.
    const int width =
        std::clamp(window.width() + needed, window.width(), std::max(window.width(), available));
    if (width != window.width()) {
        window.resize(width, window.height());
    }
    FitColumns(view, model);
}

void WidenValueColumns(QTableView& view, const RowModel& model) {
    const std::vector<int> widths = ContentWidths(view, model);
    for (int section = 0; section < static_cast<int>(widths.size()); ++section) {
        if (!IsTextColumn(ColumnAt(model, section)) &&
            widths[section] > view.columnWidth(section)) {
            view.setColumnWidth(section, widths[section]);
        }
    }
}

void ResizeTextColumns(QTableView& view, const RowModel& model, int pixels) {
    std::vector<int> sections;
    for (int section = 0; section < model.columnCount(); ++section) {
        if (IsTextColumn(ColumnAt(model, section))) {
            sections.push_back(section);
        }
    }
    int total = 0;
    for (const int section : sections) {
        total += view.columnWidth(section);
    }
    // Example: 100 pixels for columns 300 and 100 wide: the first gets 100*300/400 = 75, and the
    // last gets the 25 left, including whatever rounding dropped.
    int left = pixels;
    // With no text columns, or with a zero total width, nothing changes, and no division by zero
    // happens.
    for (size_t n = 0; n < sections.size() && total > 0; ++n) {
        const int section = sections[n];
        const int width = view.columnWidth(section);
        // The last one takes what rounding left over.
        const int share = n + 1 == sections.size()
                              ? left
                              : static_cast<int>(static_cast<int64_t>(pixels) * width / total);
        // A column the user made narrower than the floor is not widened by a shrinking window.
        view.setColumnWidth(section, std::max(width + share, std::min(width, kMinTextColumnWidth)));
        left -= share;
    }
}

}  // namespace velmora
