/*
 * Fits the result list's columns on a real scanned job and checks the sizing rules. Value columns
 * are never narrower than their widest text. Names and paths stay within bounds, or take the spare
 * width of a wide list. Widening leaves the other columns alone. Row sampling keeps the first, the
 * last and the largest rows. Listed runs the scan and shows the table before each test measures
 * it.
 */
#include "ui/columnfit.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QTableView>

#include "scriptedinteraction.h"
#include "temptree.h"
#include "ui/rowmodel.h"

namespace velmora {
namespace {

// 244 characters, long enough that the name text outgrows the name column's upper bound, as the
// first test checks.
const std::string kLongName = std::string(240, 'n') + ".txt";

// A scanned job with a 3.4 GB file, a long name deep down and a few small files, shown in a
// list 600 pixels wide with the designed columns.
struct Listed {
    Listed() : driver(ui), commands(driver, ui), model(driver, commands, window) {
        // 3400 MiB is 3,565,158,400 bytes, beyond the int range, hence int64_t. It gives the
        // widest size text.
        tree.SizedFile("src/big.iso", int64_t{3400} * 1024 * 1024)
            .File("src/a", "a")
            .File("src/some/deeper/folder/with/a/long/path/" + kLongName, "x")
            .File("tgt/b", "bb");
        window.Job.Source = QString::fromStdString(tree.Path("src"));
        window.Job.Target = QString::fromStdString(tree.Path("tgt"));
        driver.Options.SizeSep = ".";
        // The scan runs inside the model's rebuild calls, before the view is given the model.
        model.BeginRebuild();
        driver.CompareClick(window.Job);
        model.EndRebuild();
        view.setModel(&model);
        // Each section starts at the designed width of its column in the window model.
        for (int section = 0; section < model.columnCount(); ++section) {
            view.setColumnWidth(section, window.Columns[section].Width);
        }
        view.resize(600, 300);
        view.show();
    }
    // The widest text of a column over every row.
    int WidestText(Column column) const {
        int widest = 0;
        for (int row = 0; row < model.rowCount(); ++row) {
            const QString text = model.index(row, model.SectionOf(column)).data().toString();
            widest = std::max(widest, view.fontMetrics().horizontalAdvance(text));
        }
        return widest;
    }
    int Width(Column column) const { return view.columnWidth(model.SectionOf(column)); }

    test::TempTree tree;
    test::ScriptedInteraction ui;
    MainWindowModel window;
    ScanDriver driver;
    ResultListCommands commands;
    RowModel model;
    QTableView view;
};

const Column kValueColumns[] = {Column::SourceSize, Column::SourceDate, Column::Symbol,
                                Column::TargetDate, Column::TargetSize};

TEST(ColumnFit, SizesAndDatesAreNeverCutAndNamesStayWithinBounds) {
    Listed l;
    ASSERT_GT(l.model.rowCount(), 4);
    FitColumns(l.view, l.model);
    for (const Column column : kValueColumns) {
        // At least 10 pixels of room beyond the widest text.
        EXPECT_GE(l.Width(column), l.WidestText(column) + 10) << TagOf(column);
    }
    EXPECT_GT(l.WidestText(Column::Name), kMaxTextColumnWidth);
    EXPECT_LE(l.Width(Column::Name), kMaxTextColumnWidth);
    EXPECT_GE(l.Width(Column::Name), kMinTextColumnWidth);
    EXPECT_GE(l.Width(Column::Path), kMinTextColumnWidth);
}

TEST(ColumnFit, NamesAndPathsTakeTheSpareWidthOfTheList) {
    Listed l;
    l.view.resize(2000, 300);
    // Lets the resize reach the viewport, so the fit and the check both see its new width.
    QApplication::processEvents();
    FitColumns(l.view, l.model);
    int total = 0;
    for (int section = 0; section < l.model.columnCount(); ++section) {
        total += l.view.columnWidth(section);
    }
    EXPECT_EQ(total, l.view.viewport()->width());
    EXPECT_GT(l.Width(Column::Name), kMaxTextColumnWidth);
    for (const Column column : kValueColumns) {
        EXPECT_LT(l.Width(column), 200) << TagOf(column);
    }
}

TEST(ColumnFit, ValueColumnsWidenAndNothingElseChanges) {
    Listed l;
    for (int section = 0; section < l.model.columnCount(); ++section) {
        l.view.setColumnWidth(section, 30);
    }
    l.view.setColumnWidth(l.model.SectionOf(Column::SourceDate), 900);
    WidenValueColumns(l.view, l.model);
    EXPECT_EQ(l.Width(Column::Name), 30);
    EXPECT_EQ(l.Width(Column::Path), 30);
    EXPECT_EQ(l.Width(Column::SourceDate), 900);  // never narrower
    for (const Column column : kValueColumns) {
        EXPECT_GE(l.Width(column), l.WidestText(column)) << TagOf(column);
    }
}

TEST(ColumnFit, TheRowsWithTheLargestSizesAreAlwaysMeasured) {
    Listed l;
    const std::vector<TMyListItem>& rows = l.model.Rows();
    // With no edge rows and a spread of one, the big file's row must still be in the sample.
    const std::vector<int> sample = SampleRows(rows, 0, 1);
    bool big = false;
    for (const int row : sample) {
        big = big || rows[row].SourceSize() == int64_t{3400} * 1024 * 1024;
    }
    EXPECT_TRUE(big);
}

TEST(ColumnFit, SampleRowsTable) {
    struct Case {
        int count;
        int edge;
        int spread;
        std::vector<int> rows;
    };
    // 20 rows with edge 2 and spread 4 expect the first two rows, the last two and every fifth
    // row. 5 rows with edge 3 take every row.
    const Case cases[] = {
        {0, 3, 4, {}},
        {5, 3, 4, {0, 1, 2, 3, 4}},
        {20, 2, 4, {0, 1, 5, 10, 15, 18, 19}},
        {20, 0, 0, {0}},  // the rows of the largest sizes: all sizes 0, the first
    };
    for (const Case& c : cases) {
        const std::vector<TMyListItem> rows(c.count);
        EXPECT_EQ(SampleRows(rows, c.edge, c.spread), c.rows) << c.count;
    }
    // A million rows are measured by a thousand or so.
    const std::vector<TMyListItem> many(1'000'000);
    const std::vector<int> sample = SampleRows(many);
    EXPECT_LE(sample.size(), 1002u);
    EXPECT_EQ(sample.front(), 0);
    EXPECT_EQ(sample.back(), 999'999);
    EXPECT_TRUE(std::is_sorted(sample.begin(), sample.end()));
}

TEST(ColumnFit, OnlyAWindowWithoutSavedWidthsIsFitted) {
    MainWindowModel window;
    // A fresh window model counts as designed. One changed column width, or a set window width,
    // means it is not fitted.
    EXPECT_TRUE(ColumnsAsDesigned(window));
    window.Columns[3].Width = 111;
    EXPECT_FALSE(ColumnsAsDesigned(window));
    MainWindowModel placed;
    placed.Width = 800;
    EXPECT_FALSE(ColumnsAsDesigned(placed));
}

}  // namespace
}  // namespace velmora
