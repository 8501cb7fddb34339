/*
 * Runs a real scan of a temporary tree and checks RowModel against it: what each column shows,
 * that header clicks sort while the selection stays on its rows, tooltips, icons, and that the
 * model is empty between BeginRebuild and EndRebuild. Every scan is wrapped in BeginRebuild,
 * ScanDriver::CompareClick and EndRebuild. The model takes its rows from the driver's results and
 * its column contents from the window model's column tags.
 */
#include "ui/rowmodel.h"

#include <gtest/gtest.h>
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QSet>

#include "scriptedinteraction.h"
#include "temptree.h"

namespace velmora {
namespace {

// A scanned job whose rows are a (3 bytes, source only), b (1 byte, source only) and
// c (2 bytes, target only), in key order.
struct Scanned {
    // Members are built in declaration order, so ui exists before driver and commands, and model
    // receives a finished driver, commands and window.
    Scanned() : driver(ui), commands(driver, ui), model(driver, commands, window) {
        tree.File("src/a", "aaa").File("src/b", "b").File("tgt/c", "cc");
        window.Job.Source = QString::fromStdString(tree.Path("src"));
        window.Job.Target = QString::fromStdString(tree.Path("tgt"));
        driver.Options.SizeSep = ".";
        // Between these two calls the model reports no rows; see EmptyWhileRowsAreRebuilt.
        model.BeginRebuild();
        driver.CompareClick(window.Job);
        model.EndRebuild();
    }
    // Reads one column's display text from top to bottom through data(), as a view would.
    QStringList Column(int section) const {
        QStringList cells;
        for (int row = 0; row < model.rowCount(); ++row) {
            cells.append(model.data(model.index(row, section), Qt::DisplayRole).toString());
        }
        return cells;
    }
    test::TempTree tree;
    test::ScriptedInteraction ui;
    MainWindowModel window;
    ScanDriver driver;
    ResultListCommands commands;
    RowModel model;
};

TEST(RowModel, ShowsTheCellsOfEachColumnsTag) {
    Scanned s;
    // Fatal mode stops the test on any broken model rule the tester finds while it watches.
    QAbstractItemModelTester tester(&s.model,
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(s.model.rowCount(), 3);
    EXPECT_EQ(s.model.columnCount(), 7);
    EXPECT_EQ(s.Column(0), QStringList({"a", "b", "c"}));
    // c has no source file, so its source-size cell is empty rather than 0.
    EXPECT_EQ(s.Column(2), QStringList({"3", "1", ""}));
    EXPECT_EQ(s.Column(4), QStringList({">", ">", "<"}));
    EXPECT_EQ(s.model.headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(), "?");
    EXPECT_EQ(s.model.data(s.model.index(0, 2), Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignRight | Qt::AlignVCenter);
    // A column the user gave another tag shows that cell.
    s.window.Columns[0].Tag = TagOf(Column::TargetSize);
    EXPECT_EQ(s.Column(0), QStringList({"", "", "2"}));
}

TEST(RowModel, HeaderClicksSortAndTheSelectionFollowsTheRows) {
    Scanned s;
    QItemSelectionModel selection(&s.model);
    selection.select(s.model.index(0, 0),
                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);  // "a"
    EXPECT_EQ(s.model.SortSection(), 1);  // the path column, as the settings start
    // The first click on a new section sorts ascending; c, with no source size, sorts before the
    // 1-byte b.
    s.model.SortBySection(2, selection);  // source size ascending: c (none), b, a
    EXPECT_EQ(s.Column(0), QStringList({"c", "b", "a"}));
    // The selected row "a" moved from row 0 to row 2 along with the sort.
    ASSERT_EQ(selection.selectedRows().size(), 1);
    EXPECT_EQ(selection.selectedRows().front().row(), 2);
    // A second click on the same section reverses the order.
    s.model.SortBySection(2, selection);
    EXPECT_EQ(s.Column(0), QStringList({"a", "b", "c"}));
    EXPECT_EQ(s.model.SortOrder(), Qt::DescendingOrder);
    EXPECT_EQ(selection.selectedRows().front().row(), 0);
}

// The names of the selected rows, in list order.
QStringList SelectedNames(const RowModel& model, const QItemSelectionModel& selection) {
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row) {
        if (selection.isRowSelected(row)) {
            names.append(model.index(row, 0).data().toString());
        }
    }
    return names;
}

TEST(RowModel, ScatteredSelectionsTravelWithTheirRowsThroughSorts) {
    // Sizes run against the names, so that every sort puts the selected rows elsewhere.
    test::TempTree tree;
    const QStringList names = {"a", "b", "c", "d", "e", "f", "g", "h"};
    // File n gets 8 - n bytes: a has 8 and h has 1.
    for (int n = 0; n < names.size(); ++n) {
        tree.File("src/" + names[n].toStdString(), std::string(names.size() - n, 'x'));
    }
    test::ScriptedInteraction ui;
    MainWindowModel window;
    window.Job.Source = QString::fromStdString(tree.Path("src"));
    window.Job.Target = QString::fromStdString(tree.Path("tgt"));
    // The target folder exists but is empty, so every row is source-only.
    tree.Dir("tgt");
    ScanDriver driver(ui);
    ResultListCommands commands(driver, ui);
    RowModel model(driver, commands, window);
    model.BeginRebuild();
    driver.CompareClick(window.Job);
    model.EndRebuild();
    ASSERT_EQ(model.rowCount(), names.size());

    QItemSelectionModel selection(&model);
    for (const int row : {0, 2, 3, 6}) {  // three separate runs: a, c+d, g
        selection.select(model.index(row, 0),
                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    const QSet<QString> chosen = {"a", "c", "d", "g"};
    struct Click {
        int section;
        QStringList order;
    };
    const Click clicks[] = {
        {2, {"h", "g", "f", "e", "d", "c", "b", "a"}},  // source size ascending
        {2, {"a", "b", "c", "d", "e", "f", "g", "h"}},  // and descending
        {0, {"a", "b", "c", "d", "e", "f", "g", "h"}},  // name
        {0, {"h", "g", "f", "e", "d", "c", "b", "a"}},  // name descending
        {1, {"h", "g", "f", "e", "d", "c", "b", "a"}},  // path: all equal, order kept
    };
    // Each click sorts the order the previous click left. The path click finds all paths equal and
    // keeps the name-descending order, which shows the sort is stable.
    for (const Click& click : clicks) {
        model.SortBySection(click.section, selection);
        QStringList order;
        for (int row = 0; row < model.rowCount(); ++row) {
            order.append(model.index(row, 0).data().toString());
        }
        EXPECT_EQ(order, click.order) << click.section;
        const QStringList selected = SelectedNames(model, selection);
        // Compared as sets because the selected names move to new rows; the count check below also
        // rules out extra selected rows.
        EXPECT_EQ(QSet<QString>(selected.begin(), selected.end()), chosen) << click.section;
        EXPECT_EQ(selection.selectedRows().size(), chosen.size()) << click.section;
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // the busy cursor went with the sort
}

TEST(RowModel, NamesAndPathsShowTheirWholeTextAsTooltip) {
    Scanned s;
    // Two hundred characters, far wider than any cell, placed in a sub-folder so the path column
    // has text of its own.
    const QString longName(200, u'n');
    s.tree.File("src/deep/er/" + longName.toStdString(), "1");
    // The new file only appears after a fresh rebuild bracket.
    s.model.BeginRebuild();
    s.driver.CompareClick(s.window.Job);
    s.model.EndRebuild();
    bool found = false;
    for (int row = 0; row < s.model.rowCount(); ++row) {
        const QString name = s.model.index(row, 0).data().toString();
        for (int section = 0; section < s.model.columnCount(); ++section) {
            const QModelIndex cell = s.model.index(row, section);
            const QVariant tip = cell.data(Qt::ToolTipRole);
            // Only the name and path columns carry a tooltip, and it equals their display text.
            if (section <= 1) {
                EXPECT_EQ(tip.toString(), cell.data().toString()) << row << " " << section;
            } else {
                EXPECT_FALSE(tip.isValid()) << row << " " << section;
            }
        }
        if (name == longName) {
            found = true;
            EXPECT_TRUE(s.model.index(row, 1).data(Qt::ToolTipRole).toString().contains("deep/er"));
        }
    }
    EXPECT_TRUE(found);
}

TEST(RowModel, IconsOnlyWhenAskedForAndOnlyBesideNames) {
    Scanned s;
    // Icons are off by default.
    EXPECT_FALSE(s.model.data(s.model.index(0, 0), Qt::DecorationRole).isValid());
    s.model.SetUseIcons(true);
    EXPECT_TRUE(s.model.data(s.model.index(0, 0), Qt::DecorationRole).canConvert<QIcon>());
    // With icons on, only the name column gets one.
    EXPECT_FALSE(s.model.data(s.model.index(0, 1), Qt::DecorationRole).isValid());
}

TEST(RowModel, EmptyWhileRowsAreRebuilt) {
    Scanned s;
    s.model.BeginRebuild();
    EXPECT_EQ(s.model.rowCount(), 0);
    s.model.EndRebuild();
    EXPECT_EQ(s.model.rowCount(), 3);
    s.model.BeginRebuild();
    // Row 0 does not exist during the rebuild, so the index is invalid and data() returns an empty
    // QVariant.
    EXPECT_FALSE(s.model.data(s.model.index(0, 0), Qt::DisplayRole).isValid());
    s.model.EndRebuild();
}

}  // namespace
}  // namespace velmora
