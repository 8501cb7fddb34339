#pragma once

#include <vector>

#include "engine/rows.h"
#include "settings/mainwindowmodel.h"

class QTableView;
class QWidget;

namespace velmora {

class RowModel;

// Column widths from the list's contents. A million rows are never all measured: a sample stands
// for them (the first and last rows, an even spread between, and the rows with the largest
// sizes, whose size cells are the widest).

// The rows to measure, in order, each once: the first and the last `edge` rows, `spread` rows
// evenly between them, and the rows with the largest source and target sizes.
std::vector<int> SampleRows(const std::vector<TMyListItem>& rows, int edge = 300, int spread = 400);

// The width each column needs to show its caption and every sampled cell uncut, in the view's
// font; names and paths at most kMaxTextColumnWidth.
inline constexpr int kMaxTextColumnWidth = 400;
std::vector<int> ContentWidths(const QTableView& view, const RowModel& model);

// No widths saved: the columns are still as designed and no placement was kept.
bool ColumnsAsDesigned(const MainWindowModel& window);

// Every column to its contents; then the names and paths take the width the view has to spare,
// or give up what the others lack.
void FitColumns(QTableView& view, const RowModel& model);

// The window widened to show the fitted columns, as far as its screen allows, and the columns
// fitted. For a window that has no widths of its own yet.
void FitWindowAndColumns(QWidget& window, QTableView& view, const RowModel& model);

// Sizes, dates and the symbol are never cut: their columns widen to the widest sampled cell.
// Nothing narrows, names and paths keep their widths.
void WidenValueColumns(QTableView& view, const RowModel& model);

// Shares `pixels` (negative: takes them) between the name and path columns in proportion to
// their widths; neither gets narrower than kMinTextColumnWidth.
inline constexpr int kMinTextColumnWidth = 40;
void ResizeTextColumns(QTableView& view, const RowModel& model, int pixels);

}  // namespace velmora
