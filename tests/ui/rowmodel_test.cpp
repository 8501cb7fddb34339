#include "ui/rowmodel.h"

#include <gtest/gtest.h>
#include <QAbstractItemModelTester>

#include "scriptedinteraction.h"
#include "temptree.h"

namespace velmora {
namespace {

// A scanned job whose rows are a (3 bytes, source only), b (1 byte, source only) and
// c (2 bytes, target only), in key order.
struct Scanned {
    Scanned() : driver(ui), commands(driver, ui), model(driver, commands, window) {
        tree.File("src/a", "aaa").File("src/b", "b").File("tgt/c", "cc");
        window.Job.Source = QString::fromStdString(tree.Path("src"));
        window.Job.Target = QString::fromStdString(tree.Path("tgt"));
        driver.Options.SizeSep = ".";
        model.BeginRebuild();
        driver.CompareClick(window.Job);
        model.EndRebuild();
    }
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
    QAbstractItemModelTester tester(&s.model,
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(s.model.rowCount(), 3);
    EXPECT_EQ(s.model.columnCount(), 7);
    EXPECT_EQ(s.Column(0), QStringList({"a", "b", "c"}));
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
    s.model.SortBySection(2, selection);  // source size ascending: c (none), b, a
    EXPECT_EQ(s.Column(0), QStringList({"c", "b", "a"}));
    ASSERT_EQ(selection.selectedRows().size(), 1);
    EXPECT_EQ(selection.selectedRows().front().row(), 2);
    s.model.SortBySection(2, selection);
    EXPECT_EQ(s.Column(0), QStringList({"a", "b", "c"}));
    EXPECT_EQ(s.model.SortOrder(), Qt::DescendingOrder);
    EXPECT_EQ(selection.selectedRows().front().row(), 0);
}

TEST(RowModel, IconsOnlyWhenAskedForAndOnlyBesideNames) {
    Scanned s;
    EXPECT_FALSE(s.model.data(s.model.index(0, 0), Qt::DecorationRole).isValid());
    s.model.SetUseIcons(true);
    EXPECT_TRUE(s.model.data(s.model.index(0, 0), Qt::DecorationRole).canConvert<QIcon>());
    EXPECT_FALSE(s.model.data(s.model.index(0, 1), Qt::DecorationRole).isValid());
}

TEST(RowModel, EmptyWhileRowsAreRebuilt) {
    Scanned s;
    s.model.BeginRebuild();
    EXPECT_EQ(s.model.rowCount(), 0);
    s.model.EndRebuild();
    EXPECT_EQ(s.model.rowCount(), 3);
    s.model.BeginRebuild();
    EXPECT_FALSE(s.model.data(s.model.index(0, 0), Qt::DisplayRole).isValid());
    s.model.EndRebuild();
}

}  // namespace
}  // namespace velmora
