/*
 * Runs the update commands (Update, Synchronize, Mirror, Mirror selected and Send to) on real
 * temporary trees through FileOpsFixture. Each test gives files in src and tgt set contents, modes
 * and times, scans or lets the command scan, clicks a command, and then reads back the trees, the
 * log file, the messages and the progress windows. Settings changed after a scan act only on what
 * the command does with rows that are already classified. With AutoScan on, a command ends with a
 * rescan, so driver.Results then holds only what is still different.
 */
#include "fileops/updatecommands.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "fileopsfixture.h"
#include "rowfixture.h"

namespace velmora {
namespace {

// kNew is 1000 seconds after kOld, so whichever side carries kNew is the newer one in each
// comparison.
constexpr int64_t kOld = 1700000000;
constexpr int64_t kNew = kOld + 1000;

// newer.txt is newer in the source, older.txt in the target, added.txt only in the source.
void MakeTrees(test::FileOpsFixture& f) {
    // The extra 5 gives the source time a sub-second part, which the copy must keep, as the
    // nanosecond comparison in the first test checks.
    f.tree.File("src/newer.txt", "new").Mtime("src/newer.txt", kNew, 5);
    f.tree.File("tgt/newer.txt", "old").Mtime("tgt/newer.txt", kOld);
    f.tree.File("src/older.txt", "old").Mtime("src/older.txt", kOld);
    f.tree.File("tgt/older.txt", "new").Mtime("tgt/older.txt", kNew);
    f.tree.File("src/sub/added.txt", "add").Mtime("src/sub/added.txt", kOld);
}

// Update copies newer.txt and the source-only sub/added.txt, but not older.txt, whose newer copy
// is in the target. The rescan therefore leaves a single "<" row.
TEST(UpdateCommands, UpdateCopiesNewerSourceItemsAndRescans) {
    test::FileOpsFixture f;
    MakeTrees(f);
    f.update.UpdateAllClick();  // before any scan: scans first
    EXPECT_EQ(f.Read("tgt/newer.txt"), "new");
    EXPECT_EQ(f.MtimeNs("tgt/newer.txt"), f.MtimeNs("src/newer.txt"));
    EXPECT_EQ(f.Read("tgt/sub/added.txt"), "add");
    EXPECT_EQ(f.Read("tgt/older.txt"), "new");  // the newer target stays
    EXPECT_EQ(f.Read("src/older.txt"), "old");
    // The rescan shows what is left.
    EXPECT_EQ(test::Symbols(f.driver.Results), "<");
    // The first progress window of the run is the copy window, and it is shown.
    EXPECT_EQ(f.ui.progressStates.front().caption, "Copying");
    EXPECT_TRUE(f.ui.progressStates.front().toVisible);
}

// Synchronize copies in both directions, taking the times along with the contents, so the rescan
// finds no differences left.
TEST(UpdateCommands, SynchronizeCopiesBothWays) {
    test::FileOpsFixture f;
    MakeTrees(f);
    f.Scan();
    f.update.SynchronizeAllClick();
    EXPECT_EQ(f.Read("tgt/newer.txt"), "new");
    EXPECT_EQ(f.Read("src/older.txt"), "new");
    EXPECT_EQ(f.MtimeNs("src/older.txt"), f.MtimeNs("tgt/older.txt"));
    EXPECT_EQ(test::Symbols(f.driver.Results), "");
}

// Without AutoScan there is no rescan: the rows stay, but every processed row loses its selection.
// A second click then finds nothing to do and opens no progress window.
TEST(UpdateCommands, WithoutAutoScanProcessedRowsAreDeselected) {
    test::FileOpsFixture f;
    MakeTrees(f);
    f.settings.AutoScan = false;
    f.Scan();
    f.update.SynchronizeClick();
    for (const TMyListItem& row : f.driver.Results.RowList) {
        EXPECT_FALSE(row.Selected) << row.Key().toString().toStdString();
    }
    // The number of progress windows before the second click, so that any new window would show.
    const size_t windows = f.ui.progressStates.size();
    f.update.SynchronizeClick();  // nothing selected any more: nothing happens
    EXPECT_EQ(f.ui.progressStates.size(), windows);
}

// Each case pairs a "?" row (same time, sizes 2 and 1) or a "-" row (same time and size, modes
// 0600 and 0644) with the options. DifSizeNew or DifAttrNew lets the row be copied as if the
// source were newer. CopyAttr copies only the mode, so the target keeps "b" but gets 0600.
// Synchronize, with both trees ending at "a" 0600, shows the row settled in one direction.
TEST(UpdateCommands, ConsequencesTable) {
    struct Case {
        const char* why;
        bool difSizeNew, difAttrNew, copyAttr, bothWays;
        const char* src;  // the file in the source: contents, mode
        unsigned srcMode;
        const char* tgt;
        unsigned tgtMode;
        const char* expectSrc;
        unsigned expectSrcMode;
        const char* expectTgt;
        unsigned expectTgtMode;
    };
    const Case cases[] = {
        {"? copied with DifSizeNew", true, false, false, false, "aa", 0644, "b", 0644, "aa", 0644,
         "aa", 0644},
        {"? left without DifSizeNew", false, false, false, false, "aa", 0644, "b", 0644, "aa", 0644,
         "b", 0644},
        {"- attributes only with CopyAttr", false, true, true, false, "a", 0600, "b", 0644, "a",
         0600, "b", 0600},
        {"- copied without CopyAttr", false, true, false, false, "a", 0600, "b", 0644, "a", 0600,
         "a", 0600},
        {"- copied there and back by Synchronize", false, true, false, true, "a", 0600, "b", 0644,
         "a", 0600, "a", 0600},
        {"- left without DifAttrNew", false, false, true, true, "a", 0600, "b", 0644, "a", 0600,
         "b", 0644},
    };
    for (const Case& c : cases) {
        test::FileOpsFixture f;
        // One ">" row keeps each pass from ending at once.
        f.tree.File("src/z-trigger", "t").Mtime("src/z-trigger", kNew);
        f.tree.File("src/x", c.src).Chmod("src/x", c.srcMode).Mtime("src/x", kOld);
        f.tree.File("tgt/x", c.tgt).Chmod("tgt/x", c.tgtMode).Mtime("tgt/x", kOld);
        // The "<" row does the same for Synchronize's pass back to the source.
        f.tree.File("tgt/y-trigger", "t").Mtime("tgt/y-trigger", kNew);
        f.settings.AutoScan = false;
        f.job.IncEqual = true;
        f.Scan();  // "?" and "-" rows; the options below decide what the commands do with them
        f.settings.Comparison.DifSizeNew = c.difSizeNew;
        f.settings.Comparison.DifAttrNew = c.difAttrNew;
        f.settings.CopyAttr = c.copyAttr;
        c.bothWays ? f.update.SynchronizeAllClick() : f.update.UpdateAllClick();
        EXPECT_EQ(f.Read("src/x"), c.expectSrc) << c.why;
        EXPECT_EQ(f.Mode("src/x"), c.expectSrcMode) << c.why;
        EXPECT_EQ(f.Read("tgt/x"), c.expectTgt) << c.why;
        EXPECT_EQ(f.Mode("tgt/x"), c.expectTgtMode) << c.why;
    }
}

// The same "?" row as the first table case, but with no ">" row the update pass ends before
// reaching it. DifSizeNew therefore copies nothing and no progress window opens, yet the log still
// gets a block.
TEST(UpdateCommands, APassWithoutItsSymbolCopiesNothing) {
    test::FileOpsFixture f;
    f.tree.File("src/x", "aa").Mtime("src/x", kOld).File("tgt/x", "b").Mtime("tgt/x", kOld);
    f.settings.UseAPI = true;
    // With time and statistics off, the empty block is exactly the separator line and CRLF.
    f.settings.LogFile = f.Q("log.txt");
    f.settings.LogTime = false;
    f.settings.LogStat = false;
    f.Scan();  // a "?" row
    f.settings.Comparison.DifSizeNew = true;
    f.update.UpdateAllClick();
    EXPECT_EQ(f.Read("tgt/x"), "b");
    EXPECT_TRUE(f.ui.progressStates.empty());
    EXPECT_EQ(f.Read("log.txt"), "-----------------------\r\n");  // an empty block all the same
}

// Two pairs are given as ";"-separated lists. The file found under src2 must land under tgt2, at
// the same relative path, and never under the first target.
TEST(UpdateCommands, SecondPairUsesItsOwnRoots) {
    test::FileOpsFixture f;
    f.tree.Dir("src2").Dir("tgt2").File("src2/deep/a.txt", "2").File("src/same", "s");
    // The first pair holds identical files with the same time, so it has nothing to copy.
    f.tree.File("tgt/same", "s").Mtime("src/same", kOld).Mtime("tgt/same", kOld);
    f.job.Source = f.Q("src") + ";" + f.Q("src2");
    f.job.Target = f.Q("tgt") + ";" + f.Q("tgt2");
    f.Scan();
    f.update.UpdateAllClick();
    EXPECT_EQ(f.Read("tgt2/deep/a.txt"), "2");
    EXPECT_FALSE(f.Exists("tgt/deep"));
}

// Mirror first deletes what exists only in the target (stale/only.txt and its folder, counted as
// 2). It then updates, copying newer.txt and sub/added.txt while keeping the newer target
// older.txt. The log gets one block per pass, and one rescan follows at the end.
TEST(UpdateCommands, MirrorRemovesTargetOnlyItemsKeepsNewerTargetsAndUpdates) {
    test::FileOpsFixture f;
    MakeTrees(f);
    f.tree.File("tgt/stale/only.txt", "gone");
    f.settings.UseAPI = true;
    f.settings.LogFile = f.Q("log.txt");
    f.settings.LogTime = false;
    f.Scan();
    f.update.MirrorClick();
    EXPECT_FALSE(f.Exists("tgt/stale"));
    EXPECT_EQ(f.Read("tgt/older.txt"), "new");
    EXPECT_EQ(f.Read("tgt/newer.txt"), "new");
    EXPECT_EQ(f.Read("tgt/sub/added.txt"), "add");
    EXPECT_EQ(test::Symbols(f.driver.Results), "<");  // one rescan at the end
    const std::string log = f.Read("log.txt");
    EXPECT_NE(log.find("Deleted files and directories: 2"), std::string::npos);  // file + folder
    EXPECT_NE(log.find("Copied files and directories:  2"), std::string::npos);
    // Each search starts one past the previous hit, so every separator is counted once: one for
    // the deletion block and one for the copy block.
    size_t blocks = 0;
    for (size_t at = log.find("-----------------------"); at != std::string::npos;
         at = log.find("-----------------------", at + 1)) {
        ++blocks;
    }
    EXPECT_EQ(blocks, 2u);
}

// Cancelling in the deletion window must also stop the copy pass that would follow, leaving
// tgt/newer.txt old; exactly one message is shown.
TEST(UpdateCommands, CancelWhileMirrorEliminatesStopsTheWholeMirror) {
    test::FileOpsFixture f;
    MakeTrees(f);
    f.tree.File("tgt/only.txt");
    f.Scan();
    f.ui.onProgress = [](const ProgressDialogState& state, OperationProgress& progress) {
        if (state.caption == "Deleting files") {
            progress.Cancel();
        }
    };
    f.ui.answers = {ButtonYes};
    f.update.MirrorClick();
    EXPECT_EQ(f.Read("tgt/newer.txt"), "old");  // nothing was copied after the Cancel
    EXPECT_TRUE(f.ui.messages.size() == 1u);
}

// Only the selected target-only file is deleted, and only selected rows are copied, so the
// unselected sub/added.txt stays uncopied.
TEST(UpdateCommands, MirrorSelectedEliminatesOnlySelectedTargetOnlyItems) {
    test::FileOpsFixture f;
    MakeTrees(f);
    f.tree.File("tgt/only1.txt").File("tgt/only2.txt");
    f.settings.UseAPI = true;
    f.Scan();
    f.SelectOnly({"only1.txt", "newer.txt", "older.txt"});
    f.update.Mirrorselected1Click();
    EXPECT_FALSE(f.Exists("tgt/only1.txt"));
    EXPECT_TRUE(f.Exists("tgt/only2.txt"));
    EXPECT_EQ(f.Read("tgt/newer.txt"), "new");
    EXPECT_EQ(f.Read("tgt/older.txt"), "new");
    EXPECT_FALSE(f.Exists("tgt/sub/added.txt"));  // not selected
}

// Send to copies the target side of each selected row to the folder given, keeping its relative
// folder. c.txt exists only in the source, so it has no target side and is skipped.
TEST(UpdateCommands, SendToKeepsRelativeFoldersAndSkipsMissingSides) {
    test::FileOpsFixture f;
    f.tree.File("tgt/sub/a.txt", "a").File("tgt/b.txt", "b").File("src/c.txt", "c");
    f.Scan();
    f.SelectOnly({"sub/a.txt", "b.txt", "c.txt"});
    f.update.SendTo(Side::Target, f.Q("out"));
    EXPECT_EQ(f.Read("out/sub/a.txt"), "a");
    EXPECT_EQ(f.Read("out/b.txt"), "b");
    EXPECT_FALSE(f.Exists("out/c.txt"));
}

// All five rows are source-only. Cancelling at the first progress report stops the run before any
// copy, and the unchanged row count shows that no rescan ran.
TEST(UpdateCommands, CancelStopsBeforeTheNextRowAndSkipsTheRescan) {
    test::FileOpsFixture f;
    for (int i = 0; i < 5; ++i) {
        f.tree.File("src/f" + std::to_string(i), "x");
    }
    f.Scan();
    const auto rows = f.driver.Results.RowList.size();
    f.ui.onProgress = [](const ProgressDialogState&, OperationProgress& progress) {
        progress.Cancel();
    };
    f.update.UpdateAllClick();
    EXPECT_FALSE(f.Exists("tgt/f0"));
    EXPECT_EQ(f.driver.Results.RowList.size(), rows);  // no rescan
}

// Copies of read-only folders get their 0555 mode only after their contents, otherwise writing
// into them would fail. On a second run a new file still goes into the read-only copy, and the
// copy is made read-only again, with no message.
TEST(UpdateCommandsAsUnprivileged, ReadOnlyFoldersGetTheirModeAfterTheirContentsOnEveryRun) {
    // The root user is not held back by permission bits, so the failures these tests need happen
    // only for an unprivileged user.
    ASSERT_NE(geteuid(), 0u) << "run this test as an unprivileged user";
    test::FileOpsFixture f;
    f.tree.File("src/ro/a.txt", "a").File("src/ro/sub/b.txt", "b");
    f.tree.Chmod("src/ro/sub", 0555).Chmod("src/ro", 0555);
    f.settings.AutoScan = false;
    f.Scan();
    f.update.UpdateAllClick();
    EXPECT_EQ(f.Read("tgt/ro/a.txt"), "a");
    EXPECT_EQ(f.Read("tgt/ro/sub/b.txt"), "b");
    EXPECT_EQ(f.Mode("tgt/ro"), 0555u);
    EXPECT_EQ(f.Mode("tgt/ro/sub"), 0555u);
    // The next run puts a new file into the read-only copy and leaves it read-only.
    f.tree.Chmod("src/ro", 0755).File("src/ro/c.txt", "c").Chmod("src/ro", 0555);
    f.Scan();
    f.update.UpdateAllClick();
    EXPECT_EQ(f.Read("tgt/ro/c.txt"), "c");
    EXPECT_EQ(f.Mode("tgt/ro"), 0555u);
    EXPECT_TRUE(f.ui.messages.empty());
    // Gives write permission back so the folders' contents can be removed afterwards.
    for (const char* folder : {"src/ro/sub", "src/ro", "tgt/ro/sub", "tgt/ro"}) {
        f.tree.Chmod(folder, 0755);
    }
}

// tgt/locked/a.txt cannot be replaced and src/secret.txt cannot be read, while open/b.txt still
// gets copied. Each failure is logged as an error line with its shown path and reason, and is
// recorded in FailureTexts in the order given.
TEST(UpdateCommandsAsUnprivileged, AFailedCopyIsLoggedWithItsPathAndTheCommandGoesOn) {
    ASSERT_NE(geteuid(), 0u) << "run this test as an unprivileged user";
    test::FileOpsFixture f;
    f.tree.File("src/locked/a.txt", "new").Mtime("src/locked/a.txt", kNew);
    f.tree.File("tgt/locked/a.txt", "old").Mtime("tgt/locked/a.txt", kOld);
    f.tree.File("src/open/b.txt", "b");
    f.tree.File("src/secret.txt", "s").Chmod("src/secret.txt", 0);
    f.settings.UseAPI = true;
    f.settings.LogFile = f.Q("log.txt");
    f.settings.LogTime = false;
    f.settings.AutoScan = false;
    f.Scan();
    // Changed after the scan, so the row is still classified as newer in the source and the copy
    // is attempted.
    f.tree.Chmod("tgt/locked/a.txt", 0444);
    f.update.UpdateAllClick();
    EXPECT_EQ(f.Read("tgt/locked/a.txt"), "old");
    EXPECT_EQ(f.Read("tgt/open/b.txt"), "b");
    EXPECT_FALSE(f.Exists("tgt/secret.txt"));
    const std::string log = f.Read("log.txt");
    for (const char* failed : {"tgt/locked/a.txt", "src/secret.txt"}) {
        EXPECT_NE(
            log.find("Error:    " + f.Shown(failed).toStdString() + ": Permission denied\r\n"),
            std::string::npos)
            << log;
    }
    EXPECT_NE(log.find("Copied files and directories:  1\r\n"), std::string::npos);
    EXPECT_EQ(f.context.FailureTexts,
              QStringList({f.Shown("src/secret.txt") + ": Permission denied",
                           f.Shown("tgt/locked/a.txt") + ": Permission denied"}));
}

}  // namespace
}  // namespace velmora
