/*
 * Tests the helpers that keep most-recent-first lists for the source, target and filter boxes,
 * trim them to a limit, and load and save them as an ini section keyed 0, 1, 2 and so on.
 */
#include "settings/histories.h"

#include <gtest/gtest.h>

#include "temptree.h"

namespace velmora {
namespace {

TEST(Histories, AddToHistoryMovesTheEntryToTheTopWithinTheLimit) {
    QStringList filters = {"*.txt", "*.doc", "*.c"};
    // A match that differs only in case is removed and the new spelling goes on top, so "*.doc"
    // gives way to "*.DOC"; adding "*.h" with a limit of 3 then drops the last entry, "*.c".
    EXPECT_EQ(AddToHistory(filters, "*.DOC", 3), "*.DOC");
    EXPECT_EQ(filters, QStringList({"*.DOC", "*.txt", "*.c"}));
    AddToHistory(filters, "*.h", 3);
    EXPECT_EQ(filters, QStringList({"*.h", "*.DOC", "*.txt"}));
    AddToHistory(filters, "*.x", 1);
    EXPECT_EQ(filters, QStringList({"*.x"}));
}

TEST(Histories, OneTrailingSlashIsDroppedAndEmptyTextChangesNothing) {
    QStringList sources = {"/old"};
    EXPECT_EQ(AddToHistory(sources, "/data/", 10), "/data");
    EXPECT_EQ(sources, QStringList({"/data", "/old"}));
    EXPECT_EQ(AddToHistory(sources, "/", 10), "/");  // a bare root leaves nothing to add
    EXPECT_EQ(AddToHistory(sources, "", 10), "");
    EXPECT_EQ(sources, QStringList({"/data", "/old"}));
}

TEST(Histories, ACompletedScanAddsTheThreeBoxes) {
    MainWindowModel model;
    model.Job.Source = "/data/";
    model.Job.Target = "/backup";
    model.Job.Filter = "*.txt";
    model.FilterHistory = {"*.TXT", "*"};
    // The job's source loses its trailing slash in the model too, and "*.txt" replaces "*.TXT" at
    // the top of the filter history.
    AddJobToHistories(model, 10);
    EXPECT_EQ(model.Job.Source, "/data");
    EXPECT_EQ(model.SourceHistory, QStringList({"/data"}));
    EXPECT_EQ(model.TargetHistory, QStringList({"/backup"}));
    EXPECT_EQ(model.FilterHistory, QStringList({"*.txt", "*"}));
}

TEST(Histories, LoadStopsAtTheFirstGapAndSaveRewritesTheSection) {
    test::TempTree tree;
    tree.File("velmo.ini", "[Source]\n0=/a\n1=/b\n3=/d\n");
    const QString path = QString::fromStdString(tree.Path("velmo.ini"));
    {
        TINI ini(path);
        QStringList history;
        // Keys 0 and 1 load, key 2 is missing, so "3=/d" is never reached.
        LoadHistory(ini, history, "Source");
        EXPECT_EQ(history, QStringList({"/a", "/b"}));
        // Saving one entry rewrites the whole section, so the reread finds no key 1.
        SaveHistory(ini, {"/z"}, "Source");
    }
    const TINI ini(path);
    EXPECT_EQ(ini.ReadText("Source", "0", ""), "/z");
    EXPECT_EQ(ini.ReadText("Source", "1", ""), "");
}

}  // namespace
}  // namespace velmora
