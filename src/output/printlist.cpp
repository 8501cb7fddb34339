/*
 * Lays out and prints the result list. ComputePageGeometry derives margins, column edges and line
 * height from the printable area and the screen's column widths. ListPrinter prints one page at a
 * time from that geometry and the plain PrintInput. PrintList starts the painter, prints page
 * after page until every row is out or the printer fails, and returns a reason text. Every cell is
 * made one line, aligned by its column and cut at its right edge.
 */
#include "output/printlist.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cstdint>

#include "engine/datetimeformat.h"
#include "engine/localepattern.h"

namespace velmora {

namespace {

// Control characters in a name would start a new line or a tab stop on paper.
QString OneLine(QString text) {
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control) {
            c = u' ';
        }
    }
    return text;
}

// Why `fileName` cannot take the printout: the system's reason when the file cannot be opened
// for writing; a file that did not exist before is not left behind by the probe.
QString OutputFileReason(const QString& fileName) {
    if (fileName.isEmpty()) {
        return QStringLiteral("No output file was chosen.");
    }
    // Read before opening, since opening for append creates a missing file.
    const bool existed = QFileInfo::exists(fileName);
    QFile file(fileName);
    // Append, not truncate, so an existing file's contents survive the probe.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        return file.errorString();
    }
    file.close();
    if (!existed) {
        file.remove();
    }
    // The file can be written, so the failure lies elsewhere.
    return QStringLiteral("The printing system could not start the printout.");
}

}  // namespace

PageGeometry ComputePageGeometry(const QRect& printable,
                                 const std::array<int, kColumnCount>& screenWidths,
                                 int titleTextHeight) {
    const int left = printable.x();
    const int top = printable.y();
    const int right = printable.x() + printable.width();
    const int bottom = printable.y() + printable.height();
    PageGeometry page;
    // Example: a printable area 0 to 1000 high gives Top 100 and Bottom 900.
    page.Top = top + (bottom - top) / 10;
    page.Bottom = bottom - (bottom - top) / 10;
    page.Left = left + (right - left) / 10;
    page.Right = right - (right - left) / 10;

    int64_t total = 0;
    for (const int width : screenWidths) {
        total += std::max(width, 0);
    }
    const int64_t span = page.Right - page.Left;
    page.Edges[0] = page.Left;
    for (int i = 0; i < kColumnCount; ++i) {
        // All columns hidden on screen (width 0 each): share the page equally.
        const int64_t width = total > 0 ? std::max(screenWidths[i], 0) : 1;
        const int64_t of = total > 0 ? total : kColumnCount;
        // Rounds to the nearest unit by computing (2·span·width + of) / (2·of). Example: span 700,
        // width 1 of total 3 gives 1403 / 6 = 233 for 233.3.
        page.Edges[i + 1] = page.Edges[i] + static_cast<int>((2 * span * width + of) / (2 * of));
    }
    // Each edge adds to the previous one, so rounding can drift; the last edge is pinned to the
    // right margin.
    page.Edges[kColumnCount] = page.Right;
    // Example: a 40-unit title text gives 60-unit lines.
    page.LineHeight = 3 * titleTextHeight / 2;
    return page;
}

int RowsPerPage(const PageGeometry& geometry) {
    const int h = geometry.LineHeight;
    if (h <= 0) {
        return 0;
    }
    // Base paths go at Top, captions at Top + h, then a blank line, then the rows. Example: Top
    // 100, Bottom 900, h 60 gives (900 − 280) / 60 = 10 rows.
    const int first = geometry.Top + 3 * h;
    return std::max(0, (geometry.Bottom - first) / h);
}

CellAlignment AlignmentOfColumn(int column) {
    switch (ColumnOfTag(column)) {
        case Column::Name:
        case Column::Path:
            return CellAlignment::Left;
        case Column::Symbol:
            return CellAlignment::Centre;
        default:
            return CellAlignment::Right;
    }
}

int AlignedStart(CellAlignment alignment, int left, int right, int textWidth) {
    switch (alignment) {
        case CellAlignment::Left:
            return left;
        case CellAlignment::Right:
            // A text wider than the cell starts at its left edge and is cut on the right.
            return std::max(left, right - textWidth);
        case CellAlignment::Centre:
            // Example: cell 100 to 300, text 50 wide: starts at 175.
            return std::max(left, (left + right - textWidth) / 2);
    }
    return left;
}

QString PrintTitle(const QDateTime& now, const QLocale& locale) {
    return QStringLiteral("Velmora       (") +
           locale.toString(now.date(), ShortDatePattern(locale)) + QStringLiteral("  ") +
           locale.toString(now.time(), LongTimePattern(locale)) + u')';
}

ListPrinter::ListPrinter(QPainter& painter, const PrintInput& input, const PageGeometry& geometry)
    : m_painter(painter), m_input(input), m_geometry(geometry) {}

int ListPrinter::TextWidth(const QString& text) const {
    return m_painter.fontMetrics().horizontalAdvance(text);
}

QString ListPrinter::CutAt(const QString& text, int x, int right) const {
    if (x + TextWidth(text) <= right) {
        return text;
    }
    // Characters that start beyond the cell are left out, not only hidden, so that the text
    // of a printout (a PDF's, say) holds what the paper shows.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype kept = 0;
    for (qsizetype at = graphemes.toNextBoundary(); at > 0 && at <= text.size();
         at = graphemes.toNextBoundary()) {
        // The kept prefix is measured before the next grapheme joins it, so the last grapheme kept
        // may end past `right`; the clip rectangle hides that overhang.
        if (x + TextWidth(text.left(kept)) >= right) {
            break;
        }
        kept = at;
    }
    return text.left(kept);
}

void ListPrinter::PrintClipped(const QRect& cell, int x, const QString& text) {
    // Save and restore keep this cell's clip from reaching the next cell or the headings.
    m_painter.save();
    m_painter.setClipRect(cell);
    m_painter.drawText(QPoint(x, cell.top() + m_painter.fontMetrics().ascent()),
                       CutAt(text, x, cell.left() + cell.width()));
    m_painter.restore();
}

void ListPrinter::PrintCells(int y, const std::function<QString(int column)>& text) {
    const int h = m_geometry.LineHeight;
    for (int column = 0; column < kColumnCount; ++column) {
        const int left = m_geometry.Edges[column];
        const int right = m_geometry.Edges[column + 1];
        // Columns whose edges coincide, as columns hidden on screen do, print nothing.
        if (right <= left) {
            continue;
        }
        const QString cell = OneLine(text(column));
        const int x = AlignedStart(AlignmentOfColumn(column), left, right, TextWidth(cell));
        PrintClipped(QRect(left, y, right - left, h), x, cell);
    }
}

int ListPrinter::PrintPage(int firstRow, int pageNumber) {
    const PageGeometry& g = m_geometry;
    const int h = g.LineHeight;
    QFont bold = m_input.Font;
    bold.setBold(true);
    m_painter.setFont(bold);

    // The title line lies one line above Top, in the top margin.
    const int titleY = g.Top - h + m_painter.fontMetrics().ascent();
    m_painter.drawText(QPoint(g.Left, titleY), OneLine(m_input.Title));
    const QString page = QStringLiteral("Page %1").arg(pageNumber);
    m_painter.drawText(QPoint(g.Right - TextWidth(page), titleY), page);

    const int middle = (g.Left + g.Right) / 2;
    // The two base paths split the width, with 20 units between them at the middle.
    const QRect sourceCell(g.Left, g.Top, middle - 10 - g.Left, h);
    const QRect targetCell(middle + 10, g.Top, g.Right - middle - 10, h);
    for (const auto& [cell, path] :
         {std::pair{sourceCell, m_input.SourceLabel}, std::pair{targetCell, m_input.TargetLabel}}) {
        QString text = OneLine(path);
        if (m_input.FitBasePath) {
            text = m_input.FitBasePath(text, cell.width(),
                                       [this](const QString& s) { return TextWidth(s); });
        }
        PrintClipped(cell, cell.left(), text);
    }
    PrintCells(g.Top + h, [this](int column) { return m_input.Captions[column]; });

    m_painter.setFont(m_input.Font);
    // A page always takes one row, even when the font is too large for the margins, so that
    // the printout ends.
    const int lastRow = std::min(m_input.RowCount, firstRow + std::max(1, RowsPerPage(g)));
    int row = firstRow;
    for (int y = g.Top + 3 * h; row < lastRow; y += h, ++row) {
        PrintCells(y,
                   [this, row](int column) { return m_input.CellText(row, ColumnOfTag(column)); });
    }
    // Example: firstRow 20, 10 rows per page and 25 rows print rows 20 to 24 and return 25.
    return row;
}

QString PrintList(QPrinter& printer, const PrintInput& input) {
    if (input.RowCount <= 0) {
        return {};
    }
    printer.setDocName(QStringLiteral("Velmora"));
    QPainter painter;
    if (!painter.begin(&printer)) {
        // A PDF printer writes to a file, so the file is probed for the reason.
        return printer.outputFormat() == QPrinter::PdfFormat
                   ? OutputFileReason(printer.outputFileName())
                   : QStringLiteral("The printer could not start the printout.");
    }
    painter.setFont(input.Font);
    const PageGeometry geometry =
        ComputePageGeometry(QRect(0, 0, printer.width(), printer.height()), input.Widths,
                            painter.fontMetrics().height());
    ListPrinter pages(painter, input, geometry);
    int row = 0;
    int page = 0;
    QString failure;
    while (row < input.RowCount && failure.isEmpty()) {
        row = pages.PrintPage(row, ++page);
        if (printer.printerState() == QPrinter::Error) {
            failure = QStringLiteral("The printer reported an error on page %1.").arg(page);
        } else if (row < input.RowCount && !printer.newPage()) {
            failure = QStringLiteral("The printer could not start page %1.").arg(page + 1);
        }
    }
    if (!failure.isEmpty()) {
        // The job is aborted before the painter ends.
        printer.abort();
    }
    painter.end();
    // The state is read again after end(), since the printer can fail while finishing the job.
    if (failure.isEmpty() && printer.printerState() == QPrinter::Error) {
        failure = QStringLiteral("The printer reported an error at the end of the printout.");
    }
    return failure;
}

}  // namespace velmora
