#pragma once

#include <QDateTime>
#include <QFont>
#include <QLocale>
#include <QRect>
#include <QString>
#include <array>
#include <functional>

#include "engine/column.h"

class QPainter;
class QPrinter;

namespace velmora {

// Where a printed page's parts go, in the printer's device units: the printable rectangle less a
// tenth of its height at the top and the bottom and a tenth of its width at each side, the edges
// of the seven columns (edges[7] is the right margin) and the height of one line.
struct PageGeometry {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    std::array<int, kColumnCount + 1> Edges{};
    int LineHeight = 0;
};

// `printable` holds L, T, R and B as left(), top(), right() + 1 and bottom() + 1 (so its width
// and height are R − L and B − T). Each column gets a share of the width in proportion to its
// width on screen, rounded to the nearest unit; the last ends at the right margin. A line is
// half as high again as the title text.
PageGeometry ComputePageGeometry(const QRect& printable,
                                 const std::array<int, kColumnCount>& screenWidths,
                                 int titleTextHeight);

// The rows that fit below the three heading lines and the blank line under them.
int RowsPerPage(const PageGeometry& geometry);

enum class CellAlignment { Left, Right, Centre };

// How the list's columns align their texts: name and path left, sizes and dates right, the
// symbol centred.
CellAlignment AlignmentOfColumn(int column);

// Where a text `textWidth` wide starts in the cell [left, right): never left of the cell.
int AlignedStart(CellAlignment alignment, int left, int right, int textWidth);

// "Velmora       (" date "  " time ")" with the locale's short date and its time format.
QString PrintTitle(const QDateTime& now, const QLocale& locale);

// What a printout shows: plain data, so that it prints without the window.
struct PrintInput {
    QString Title;
    // The list's columns as they are on screen, by position.
    std::array<QString, kColumnCount> Captions;
    std::array<int, kColumnCount> Widths{};
    // The two base paths above the captions.
    QString SourceLabel;
    QString TargetLabel;
    int RowCount = 0;
    // A row's cell: name, path, source size, source date, symbol, target date, target size.
    std::function<QString(int row, Column cell)> CellText;
    // The printer's font: the headings are printed in its bold style, the rows in its regular one.
    QFont Font;
    // The base paths shortened to a width (with the painter's text widths); when not given they
    // are only clipped.
    std::function<QString(const QString& path, int width,
                          const std::function<int(const QString&)>& textWidth)>
        FitBasePath;
};

// Prints pages onto an active painter: PrintPage puts the headings and as many rows as fit on
// one page.
class ListPrinter {
public:
    ListPrinter(QPainter& painter, const PrintInput& input, const PageGeometry& geometry);

    // Prints page `pageNumber` from row `firstRow` on; the result is the next row to print.
    int PrintPage(int firstRow, int pageNumber);

private:
    void PrintCells(int y, const std::function<QString(int column)>& text);
    // The text from `x` on, clipped to the cell.
    void PrintClipped(const QRect& cell, int x, const QString& text);
    // The part of `text` whose characters start left of `right`.
    QString CutAt(const QString& text, int x, int right) const;
    int TextWidth(const QString& text) const;

    QPainter& m_painter;
    const PrintInput& m_input;
    const PageGeometry& m_geometry;
};

// The whole list on `printer`, as a job titled "Velmora", without an empty last page; no job at
// all for an empty list. The result is empty when it printed, else the reason it could not.
QString PrintList(QPrinter& printer, const PrintInput& input);

}  // namespace velmora
