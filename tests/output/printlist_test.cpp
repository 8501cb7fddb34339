// The printed list, read back from a PDF with pdftotext, and the page geometry behind it.

#include "output/printlist.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QFontMetrics>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <memory>

#include "temptree.h"

namespace velmora {
namespace {

// The on-screen widths of the designed columns.
constexpr std::array<int, kColumnCount> kDesignedWidths{80, 80, 68, 110, 30, 110, 68};

// Each case pairs a printable rectangle, the on-screen column widths and a title height with the
// margins, column edges, line height and rows per page expected back. In the cases, the margins
// are a tenth of the printable size cut down: 1001 wide gives 100 a side, so Left 150 and Right
// 951, and 999 high gives 99, so Top 129 and Bottom 930.
TEST(PageGeometry, MarginsColumnEdgesAndLineHeight) {
    struct Case {
        QRect printable;
        std::array<int, kColumnCount> widths;
        int titleHeight;
        int left, top, right, bottom;
        // One edge more than there are columns: the left edge of the first column through the
        // right edge of the last, which the cases always set to Right.
        std::array<int, kColumnCount + 1> edges;
        // The title heights map to line heights as 20 to 30, 15 to 22 and 1 to 1.
        int lineHeight;
        // Whole lines between Top and Bottom, less the three header lines: (1800 − 200) / 30 is
        // 53, and 53 − 3 gives 50; (930 − 129) / 22 is 36, and 36 − 3 gives 33.
        int rowsPerPage;
    };
    const Case cases[] = {
        // 80 of 546 on 800 units is 117.2; 68 is 99.6, rounded up to 100.
        {QRect(0, 0, 1000, 2000),
         kDesignedWidths,
         20,
         100,
         200,
         900,
         1800,
         {100, 217, 334, 434, 595, 639, 800, 900},
         30,
         50},
        // Tenths from an offset rectangle; 801 / 7 = 114.4 each, the last edge is R itself.
        {QRect(50, 30, 1001, 999),
         {1, 1, 1, 1, 1, 1, 1},
         15,
         150,
         129,
         951,
         930,
         {150, 264, 378, 492, 606, 720, 834, 951},
         22,
         33},
        // Half a unit rounds up; columns of width 0 are empty on paper too.
        {QRect(50, 30, 1001, 999),
         {1, 0, 0, 0, 0, 0, 1},
         1,
         150,
         129,
         951,
         930,
         {150, 551, 551, 551, 551, 551, 551, 951},
         1,
         798},
        // Every column hidden: equal shares rather than a division by zero.
        {QRect(50, 30, 1001, 999),
         {0, 0, 0, 0, 0, 0, 0},
         15,
         150,
         129,
         951,
         930,
         {150, 264, 378, 492, 606, 720, 834, 951},
         22,
         33},
    };
    for (const Case& c : cases) {
        // Each column gets its share of Right − Left in proportion to its width, rounded on its
        // own and added to the previous edge. In the first case 80 of 546 on 800 gives 117, so the
        // second edge is 217, and 30 of 546 gives 44, so 595 is followed by 639.
        const PageGeometry page = ComputePageGeometry(c.printable, c.widths, c.titleHeight);
        SCOPED_TRACE(c.printable.width());
        EXPECT_EQ(page.Left, c.left);
        EXPECT_EQ(page.Top, c.top);
        EXPECT_EQ(page.Right, c.right);
        EXPECT_EQ(page.Bottom, c.bottom);
        EXPECT_EQ(page.Edges, c.edges);
        EXPECT_EQ(page.LineHeight, c.lineHeight);
        EXPECT_EQ(RowsPerPage(page), c.rowsPerPage);
    }
}

// Each case gives where text of a given width should begin in the cell from left to right. Left
// text starts at left, right text at right − width (110 − 30 = 80), and centred text at (left +
// right − width) / 2 ((120 − 30) / 2 = 45). Text wider than its cell starts at left whatever the
// alignment.
TEST(PageGeometry, TextStartsInsideItsCell) {
    struct Case {
        CellAlignment alignment;
        int left, right, width;
        int start;
    };
    const Case cases[] = {
        {CellAlignment::Left, 10, 110, 30, 10},   {CellAlignment::Left, 10, 110, 300, 10},
        {CellAlignment::Right, 10, 110, 30, 80},  {CellAlignment::Right, 10, 110, 300, 10},
        {CellAlignment::Centre, 10, 110, 30, 45}, {CellAlignment::Centre, 10, 110, 300, 10},
        {CellAlignment::Centre, -20, 10, 5, -7},  // (−10 − 5) / 2 truncates toward zero
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AlignedStart(c.alignment, c.left, c.right, c.width), c.start)
            << c.left << " " << c.right << " " << c.width;
    }
}

// The title puts blanks after the name, then in parentheses the locale's short date and its time,
// two blanks apart; the German locale gives 05.03.24 for 5 March 2024.
TEST(PrintTitle, DateTwoBlanksAndTimeInTheLocalesFormats) {
    const QDateTime at(QDate(2024, 3, 5), QTime(14, 7, 9));
    EXPECT_EQ(PrintTitle(at, QLocale(QLocale::German, QLocale::Germany)),
              "Velmora       (05.03.24  14:07:09)");
}

// A printout of `rows` rows of distinct cells on A4 portrait, as text.
class Printout : public ::testing::Test {
protected:
    // The output goes to a PDF in a temporary tree, on A4 portrait. Every field of input except
    // RowCount is set here, so each test sets only the rows and whatever it changes.
    Printout() : m_path(QString::fromStdString(m_tree.Path("list.pdf"))) {
        m_printer.setOutputFormat(QPrinter::PdfFormat);
        m_printer.setOutputFileName(m_path);
        m_printer.setPageSize(QPageSize(QPageSize::A4));
        m_printer.setPageOrientation(QPageLayout::Portrait);
        input.Title = QStringLiteral("Velmora       (05.03.24  14:07:09)");
        input.Captions = {"Name", "Path", "Size", "Date", "?", "Date", "Size"};
        input.Widths = kDesignedWidths;
        input.SourceLabel = QStringLiteral("/home/ann/source");
        input.TargetLabel = QStringLiteral("/media/backup/target");
        // Each cell carries its row number, so every printed line can be matched to its row. Only
        // row m_longRow gets the long name: 60 x between "clipped" and "TAIL", to show where the
        // cell cuts it.
        input.CellText = [this](int row, Column cell) {
            if (row == m_longRow && cell == Column::Name) {
                return QStringLiteral("clipped%1TAIL").arg(QString(60, u'x'));
            }
            // Four digits padded with zeros: row 7 gives "0007" and row 1 gives name0001, dir0001,
            // 10001 and 20001.
            const QString n = QStringLiteral("%1").arg(row, 4, 10, QLatin1Char('0'));
            switch (cell) {
                case Column::Name:
                    return QStringLiteral("name%1").arg(n);
                case Column::Path:
                    return QStringLiteral("dir%1").arg(n);
                case Column::SourceSize:
                    return QStringLiteral("1%1").arg(n);
                case Column::SourceDate:
                    return QStringLiteral("2024-01-02");
                case Column::Symbol:
                    return QStringLiteral(">");
                case Column::TargetDate:
                    return QStringLiteral("2023-11-30");
                case Column::TargetSize:
                    return QStringLiteral("2%1").arg(n);
            }
            // Reached only for a value outside the listed columns.
            return QString();
        };
        // RowsThatFit measures the line height with this same font, so changing it moves the page
        // break for both.
        input.Font = QFont(QStringLiteral("DejaVu Sans Mono"), 10);
    }

    // Builds the geometry from the printer's own page size and the font's height on that printer,
    // so a test can tell how many rows fill the first page.
    int RowsThatFit() {
        const QFontMetrics metrics(input.Font, &m_printer);
        return RowsPerPage(ComputePageGeometry(QRect(0, 0, m_printer.width(), m_printer.height()),
                                               input.Widths, metrics.height()));
    }

    // The pages' text lines, blanks runs kept as they are laid out.
    std::vector<QStringList> Print() {
        // PrintList returns an empty string when it succeeds and the error text otherwise.
        EXPECT_EQ(PrintList(m_printer, input), QString());
        QProcess pdftotext;
        // -layout keeps each cell at its horizontal place, so a row comes out as one line with its
        // cells in order; "-" sends the text to standard output.
        pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), m_path, "-"});
        EXPECT_TRUE(pdftotext.waitForFinished(60000));
        EXPECT_EQ(pdftotext.exitCode(), 0) << pdftotext.readAllStandardError().toStdString();
        // pdftotext ends each page with a form feed, so the text after the last one is blank and
        // is dropped.
        QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(u'\f');
        if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) {
            pages.removeLast();
        }
        std::vector<QStringList> lines;
        for (const QString& page : pages) {
            QStringList pageLines = page.split(u'\n');
            // With blank lines gone, index 0 is the title, 1 the folder labels, 2 the captions and
            // every later line a row.
            pageLines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
            lines.push_back(pageLines);
        }
        return lines;
    }

    // Builds a pattern that matches a whole line holding the cells in this order, separated by at
    // least one blank. Escaping keeps "?", "." and parentheses in the cells literal.
    static QRegularExpression InOrder(const QStringList& cells) {
        QStringList quoted;
        for (const QString& cell : cells) {
            quoted.append(QRegularExpression::escape(cell));
        }
        return QRegularExpression(u'^' + QStringLiteral("\\s*") + quoted.join("\\s+") + "\\s*$");
    }

    PrintInput input;
    // -1 matches no row, so by default no cell is long.
    int m_longRow = -1;
    test::TempTree m_tree;
    QString m_path;
    // The geometry and font metrics are in this printer's device units.
    QPrinter m_printer{QPrinter::HighResolution};
};

// Exactly the rows that fit must make one page; one more must start a second page holding that
// last row.
TEST_F(Printout, AFullPageIsOnePageAndOneRowMoreStartsASecond) {
    const int fit = RowsThatFit();
    // Checks that the page can hold more than 10 rows.
    ASSERT_GT(fit, 10);
    for (const int rows : {fit, fit + 1}) {
        input.RowCount = rows;
        const std::vector<QStringList> pages = Print();
        ASSERT_EQ(pages.size(), rows == fit ? 1u : 2u) << rows;
        int printed = 0;
        for (size_t page = 0; page < pages.size(); ++page) {
            const QStringList& lines = pages[page];
            ASSERT_GE(lines.size(), 4);
            SCOPED_TRACE(page);
            // Each page's title line ends with its page number, counted from 1.
            EXPECT_TRUE(lines[0].contains(
                QRegularExpression("^\\s*Velmora\\s+\\(05\\.03\\.24\\s+14:07:09\\)\\s+Page " +
                                   QString::number(page + 1) + "$")))
                << lines[0].toStdString();
            EXPECT_TRUE(lines[1].contains(InOrder({input.SourceLabel, input.TargetLabel})));
            EXPECT_TRUE(
                lines[2].contains(InOrder({"Name", "Path", "Size", "Date", "?", "Date", "Size"})))
                << lines[2].toStdString();
            // printed carries on across pages, so the second page must continue the numbering
            // where the first stopped.
            for (const QString& line : lines.mid(3)) {
                const QString n = QStringLiteral("%1").arg(printed, 4, 10, QLatin1Char('0'));
                EXPECT_TRUE(line.contains(InOrder(
                    {"name" + n, "dir" + n, "1" + n, "2024-01-02", ">", "2023-11-30", "2" + n})))
                    << line.toStdString();
                ++printed;
            }
        }
        EXPECT_EQ(printed, rows);
        // In both runs the first page holds the three header lines and exactly fit rows.
        EXPECT_EQ(pages[0].size(), 3 + fit);
    }
}

// Three rows with row 1 given the long name: three header lines plus three rows make six lines,
// and row 1 is at index 4.
TEST_F(Printout, ALongNameIsCutInItsColumnNotWrapped) {
    input.RowCount = 3;
    m_longRow = 1;
    const std::vector<QStringList> pages = Print();
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].size(), 6);
    const QString row = pages[0][4];
    // Cells have no gap between them: the cut name runs up to the path.
    const QRegularExpressionMatch cut =
        QRegularExpression("^\\s*clipped(x+)dir0001\\s+10001\\s").match(row);
    ASSERT_TRUE(cut.hasMatch()) << row.toStdString();
    // Fewer than the 60 x in the text and no "TAIL" anywhere show the name is cut, not wrapped.
    EXPECT_LT(cut.captured(1).size(), 60);
    EXPECT_FALSE(pages[0].join(u'\n').contains("TAIL"));
    // Row 2 is still on its own line, so the long name took no extra line.
    EXPECT_TRUE(pages[0][5].contains(QRegularExpression("^\\s*name0002\\s")));
}

// With the path column at 6, the widths add up to 472, so the path gets 6/472 of the paper width.
// That leaves room only for the first letter of "Folder" and of "dir0000".
TEST_F(Printout, RenamedCaptionsAndANarrowColumnAsOnScreen) {
    input.RowCount = 2;
    input.Captions = {"File", "Folder", "Bytes", "Changed", "Res", "Modified", "Length"};
    // The path column is a sliver on screen: on paper it takes the same share of the width.
    input.Widths[1] = 6;
    const std::vector<QStringList> pages = Print();
    ASSERT_EQ(pages.size(), 1u);
    const QString captions = pages[0][2];
    EXPECT_TRUE(captions.contains(
        QRegularExpression("^\\s*File\\s+F\\s+Bytes\\s+Changed\\s+Res\\s+Modified\\s+Length\\s*$")))
        << captions.toStdString();
    EXPECT_TRUE(pages[0][3].contains(QRegularExpression(
        "^\\s*name0000\\s+d\\s+10000\\s+2024-01-02\\s+>\\s+2023-11-30\\s+20000")))
        << pages[0][3].toStdString();
}

// With no rows, nothing is printed and no output file is made.
TEST_F(Printout, AnEmptyListStartsNoJob) {
    input.RowCount = 0;
    EXPECT_EQ(PrintList(m_printer, input), QString());
    EXPECT_FALSE(QFileInfo::exists(m_path));
}

// The folder "missing" does not exist, so the PDF cannot be created and PrintList returns the
// system's text for that error.
TEST(PrintList, AFileThatCannotBeWrittenIsNamedWithTheReason) {
    test::TempTree tree;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(tree.Path("missing/list.pdf")));
    PrintInput input;
    input.RowCount = 1;
    input.CellText = [](int, Column) { return QStringLiteral("x"); };
    EXPECT_EQ(PrintList(printer, input), "No such file or directory");
}

}  // namespace
}  // namespace velmora
