/*
 * Drives ResultListCommands against a real scan rather than hand-built rows. Each test's Scanned
 * fixture writes the files and runs CompareClick once in its constructor, so RowList already holds
 * a, b, c, d before any command runs. The commands share the fixture's driver and scripted
 * interaction. The tests read the effects back from the driver's Results and Status and from the
 * statuses the interaction recorded.
 */
#include "engine/resultlistcommands.h"

#include <gtest/gtest.h>

#include "engine/selection.h"
#include "rowfixture.h"
#include "scriptedinteraction.h"
#include "temptree.h"

namespace velmora {
namespace {

// A scanned job with three newer source files of sizes 1, 2, 3 and one newer target file.
struct Scanned {
    // driver is built from ui and commands from driver and ui, so the fields must stay declared in
    // this order: ui before driver, driver before commands.
    Scanned() : driver(ui), commands(driver, ui) {
        tree.File("src/a", "333").File("src/b", "1").File("src/c", "22").File("tgt/d", "4444");
        job.Source = QString::fromStdString(tree.Path("src"));
        job.Target = QString::fromStdString(tree.Path("tgt"));
        driver.CompareClick(job);
    }
    test::TempTree tree;
    test::ScriptedInteraction ui;
    ScanDriver driver;
    ResultListCommands commands;
    CompareJob job;
};

TEST(ResultListCommands, ColumnClicksSortAndKeepTheSelectionWithTheRows) {
    Scanned s;
    ScanResults& r = s.driver.Results;
    ASSERT_EQ(test::RowKeys(r), QStringList({"a", "b", "c", "d"}));
    r.RowList[1].Selected = false;  // "b"
    // Column 2 sorts up by the source side's size: d (no source, 0), then b 1, c 2, a 3.
    s.commands.MainListColumnClick(2);
    EXPECT_EQ(test::RowKeys(r), QStringList({"d", "b", "c", "a"}));  // "d" has no source: 0
    EXPECT_FALSE(r.RowList[1].Selected);
    // A second click on the same column turns the order down, which SortOrder.UpDown shows as -1.
    s.commands.MainListColumnClick(2);
    EXPECT_EQ(test::RowKeys(r), QStringList({"a", "c", "b", "d"}));
    EXPECT_EQ(s.driver.SortOrder.UpDown, -1);
    // A rescan keeps the chosen order.
    s.driver.CompareClick(s.job);
    EXPECT_EQ(test::RowKeys(r), QStringList({"a", "c", "b", "d"}));
}

TEST(ResultListCommands, SelectionCommandsUpdateTheSelectionPanel) {
    Scanned s;
    for (TMyListItem& row : s.driver.Results.RowList)
        row.Selected = false;
    s.commands.MainListChange();
    EXPECT_EQ(s.ui.statuses.back().selectionText, "");
    // Every row is a difference here, so selecting the differences selects all four.
    s.commands.SelectDifClick();
    EXPECT_EQ(s.ui.statuses.back().selectionText, "4 items selected");
    s.driver.Scanning = true;  // nothing happens while a scan runs
    const size_t published = s.ui.statuses.size();
    s.commands.SelectAllClick();
    s.commands.MainListColumnClick(0);
    EXPECT_EQ(s.ui.statuses.size(), published);
    EXPECT_EQ(test::RowKeys(s.driver.Results), QStringList({"a", "b", "c", "d"}));
}

TEST(ResultListCommands, ChangeInSelectedRepublishesTheSummary) {
    Scanned s;
    // Same time, different sizes: a "?" row, counted as equal.
    s.tree.File("tgt/a", "1").Mtime("src/a", 1700000000).Mtime("tgt/a", 1700000000);
    s.job.IncEqual = true;
    s.driver.CompareClick(s.job);
    EXPECT_EQ(s.driver.Status.mainHint, "|2 newer source files, 1 newer target file, 1 equal file");
    s.commands.SelectAllClick();
    // The two answers are used in turn. The first change is declined and leaves the hint as it
    // was; after the Yes, a counts as a newer source file and no equal file is left.
    s.ui.answers = {ButtonNo, ButtonYes};
    s.commands.ChangeInSelIntClick();
    EXPECT_EQ(s.driver.Status.mainHint, "|2 newer source files, 1 newer target file, 1 equal file");
    s.commands.ChangeInSelIntClick();
    EXPECT_EQ(s.driver.Status.mainHint, "|3 newer source files, 1 newer target file");
    EXPECT_EQ(s.ui.statuses.back().mainHint, s.driver.Status.mainHint);
}

}  // namespace
}  // namespace velmora
