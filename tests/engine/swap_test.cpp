/*
 * Tests SwapResults on the results of a real comparison run by ScanDriver over two small folders.
 * One swap exchanges source and target in symbols, counters, root lists and row data. CompareAgain
 * rebuilds from the swapped maps, and a second swap restores the start.
 */
#include "engine/swap.h"

#include <gtest/gtest.h>

#include "engine/scandriver.h"
#include "rowfixture.h"
#include "scriptedinteraction.h"
#include "temptree.h"

namespace velmora {
namespace {

TEST(Swap, TwiceGivesBackWhatItStartedFromAndRefreshKeepsTheSwap) {
    test::TempTree tree;
    tree.File("src/only-source").File("tgt/only-target");
    // same has equal times but sizes 1 and 2, so it compares as "?" and stays "?" after the swap.
    tree.File("src/same", "x").File("tgt/same", "yy").Mtime("src/same", 1700000000);
    tree.Mtime("tgt/same", 1700000000);
    test::ScriptedInteraction ui;
    ScanDriver driver(ui);
    CompareJob job;
    job.Source = QString::fromStdString(tree.Path("src"));
    job.Target = QString::fromStdString(tree.Path("tgt"));
    job.IncEqual = true;
    driver.CompareClick(job);
    ScanResults& r = driver.Results;
    ASSERT_EQ(test::Symbols(r), "><?");
    SwapResults(r);
    EXPECT_EQ(test::Symbols(r), "<>?");
    EXPECT_EQ(r.NewerSourceCount, 1);
    EXPECT_EQ(r.NewerTargetCount, 1);
    EXPECT_EQ(r.LastSourceList, QStringList({job.Target}));
    EXPECT_EQ(r.RowList[0].TargetSize(), 0);
    EXPECT_FALSE(r.RowList[0].HasSource());
    driver.CompareAgain(job);  // rebuilt from the swapped maps
    EXPECT_EQ(test::Symbols(r), "<>?");
    SwapResults(r);
    EXPECT_EQ(test::Symbols(r), "><?");
    EXPECT_EQ(r.LastSourceList, QStringList({job.Source}));
    EXPECT_TRUE(r.RowList[0].HasSource());
}

}  // namespace
}  // namespace velmora
