/*
 * Runs ScanDriver's CompareClick and CompareAgain end to end on temporary trees, with a
 * ScriptedInteraction that supplies button answers and records messages, dialog states, statuses
 * and list suspensions. The tests cover the checks of a job's roots before any walk, the rows,
 * counters and status texts a scan builds, and questions about missing folders. They also cover
 * several pairs, cancelling at each stage and from another thread, and folders that cannot be
 * read. Trees gives most tests the same src and tgt layout, and each test makes its own driver, so
 * no state carries between tests.
 */
#include "engine/scandriver.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <thread>

#include "engine/selection.h"
#include "platform/namecodec.h"
#include "rowfixture.h"
#include "scriptedinteraction.h"
#include "temptree.h"

namespace velmora {
namespace {

// Base modification time; a file set to kTime + 100 is the newer one of its pair.
constexpr int64_t kTime = 1700000000;

// Turns a file-system path into the QString form the job uses.
QString Q(const std::string& s) {
    return DecodeName(s);
}

// src and tgt: one newer source file, one newer target file, one equal file, one file on each
// side only, and a shared folder.
struct Trees {
    // new.txt is newer on the source and old.txt newer on the target, by 100 seconds each. eq.txt
    // under same has equal times on both sides, and only-src and only-tgt each exist on one side.
    Trees() {
        tree.File("src/new.txt").Mtime("src/new.txt", kTime + 100);
        tree.File("tgt/new.txt").Mtime("tgt/new.txt", kTime);
        tree.File("src/old.txt").Mtime("src/old.txt", kTime);
        tree.File("tgt/old.txt").Mtime("tgt/old.txt", kTime + 100);
        tree.File("src/same/eq.txt").Mtime("src/same/eq.txt", kTime);
        tree.File("tgt/same/eq.txt").Mtime("tgt/same/eq.txt", kTime);
        tree.File("src/only-src.txt").File("tgt/only-tgt.txt");
        // The trailing slash on the source lets a test check that the scan normalises it away.
        job.Source = Q(tree.Path("src")) + "/";
        job.Target = Q(tree.Path("tgt"));
    }
    QString Src() const { return Q(tree.Path("src")); }
    QString Tgt() const { return Q(tree.Path("tgt")); }

    test::TempTree tree;
    CompareJob job;
};

TEST(ScanDriver, ARootWithAZeroCharacterIsNoFolder) {
    Trees t;
    // Read only up to the zero, "src\0junk" would be "src": and "src\0junk/same" too, for ever.
    t.job.Source = t.Src() + QChar(u'\0') + "junk";
    test::ScriptedInteraction ui;
    ScanDriver driver(ui);
    driver.CompareClick(t.job);
    // The check fails before any walk, so no scan counts as completed, and the zero shows as \0 in
    // the message.
    EXPECT_FALSE(driver.LastScanCompleted);
    EXPECT_EQ(driver.CompletedScans, 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, "Source folder not found");
    EXPECT_EQ(ui.messages[0].text,
              t.Src() + "\\0junk\nA folder name cannot hold a zero character.");
}

TEST(ScanDriver, ValidationMessagesTable) {
    struct Case {
        QString source;
        QString target;
        QString caption;
        QString text;
    };
    const Case cases[] = {
        {"", "/tmp", "No source directory",
         "Please, select at least one source directory\nand use Scan again"},
        {"/tmp;/usr", "/tmp", "Incorrect number of target directories",
         "Please, select 2 target directories\nand use Scan again"},
        {"/tmp", "", "Incorrect number of target directories",
         "Please, select a target directory\nand use Scan again"},
        {"/tmp", "/tmp;/usr", "Incorrect number of target directories",
         "Please, select just one target directory\nand use Scan again"},
        {"/tmp;/usr", "/tmp;/usr;/var", "Incorrect number of target directories",
         "Please, select just 2 target directories\nand use Scan again"},
        // One pair would delete or replace what another copies from.
        {"/tmp;/usr", "/usr;/var", "Target directory is a source directory",
         "/usr\nis the target of pair 1 and the source of pair 2.\nPlease, select another "
         "target directory\nand use Scan again"},
        {"/tmp;/usr", "/usr/;/tmp", "Target directory is a source directory",
         "/usr\nis the target of pair 1 and the source of pair 2.\nPlease, select another "
         "target directory\nand use Scan again"},
    };
    for (const Case& c : cases) {
        test::ScriptedInteraction ui;
        ScanDriver driver(ui);
        CompareJob job;
        job.Source = c.source;
        job.Target = c.target;
        driver.CompareClick(job);
        ASSERT_EQ(ui.messages.size(), 1u) << c.caption.toStdString();
        EXPECT_EQ(ui.messages[0].caption, c.caption);
        EXPECT_EQ(ui.messages[0].text, c.text);
        EXPECT_EQ(ui.messages[0].icon, MessageIcon::Error);
        // Each case stops at validation: no scan dialog opens and PairCount stays 0.
        EXPECT_TRUE(ui.dialogStates.empty());
        EXPECT_EQ(driver.Results.PairCount, 0);
        EXPECT_EQ(job.Source, c.source);  // nothing changes
    }
}

TEST(ScanDriver, ScanBuildsSortedRowsCountersAndStatus) {
    Trees t;
    // An empty filter is stored back into the job as "*" by the scan.
    t.job.Filter = "";
    test::ScriptedInteraction ui;
    ScanDriver driver(ui);
    driver.CompareClick(t.job);
    const ScanResults& r = driver.Results;
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(t.job.Source, t.Src());  // normalised: the trailing slash is gone
    EXPECT_EQ(t.job.Filter, "*");
    EXPECT_EQ(driver.CompletedScans, 1);
    EXPECT_EQ(r.PairCount, 1);
    EXPECT_TRUE(r.RefreshEnabled);
    // With IncEqual not set, the shared folder same and its eq.txt give no row; the refresh test
    // turns IncEqual on and they appear as "=" rows.
    EXPECT_EQ(test::RowKeys(r),
              QStringList({"new.txt", "old.txt", "only-src.txt", "only-tgt.txt"}));
    // new.txt and only-src.txt are '>' (newer source), and old.txt and only-tgt.txt are '<' (newer
    // target), giving counts of 2 and 2.
    EXPECT_EQ(test::Symbols(r), "><><");
    EXPECT_EQ(r.NewerSourceCount, 2);
    EXPECT_EQ(r.NewerTargetCount, 2);
    EXPECT_EQ(r.EqualCount, 0);
    EXPECT_EQ(SelectedCount(r), 4);
    EXPECT_EQ(driver.DirSourceLabel, t.Src());
    EXPECT_EQ(driver.DirTargetLabel, t.Tgt());
    EXPECT_EQ(driver.Status.selectionText, "4 items selected");
    EXPECT_EQ(driver.Status.mainHint, "|2 newer source files, 2 newer target files");
    EXPECT_EQ(driver.Status.listHint, driver.Status.mainHint);
    // The dialog went through its stages and closed; drops are accepted again.
    QStringList captions;
    // Repeats of the same caption are collapsed, so only the changes of stage are compared.
    for (const ScanDialogState& state : ui.dialogStates) {
        if (captions.isEmpty() || captions.back() != state.caption) {
            captions.append(state.caption);
        }
    }
    EXPECT_EQ(captions, QStringList({"Scanning", "Emptying main list: please wait",
                                     "Generating main list: please wait (or press ESC)",
                                     "Sorting main list: please wait"}));
    // The first state shows labels without a progress bar; the last keeps progress visible with
    // Cancel disabled.
    EXPECT_TRUE(ui.dialogStates.front().labelsVisible);
    EXPECT_FALSE(ui.dialogStates.front().progressVisible);
    EXPECT_FALSE(ui.dialogStates.back().cancelEnabled);
    EXPECT_TRUE(ui.dialogStates.back().progressVisible);
    EXPECT_EQ(ui.dialogsClosed, 1);
    EXPECT_TRUE(ui.dropsAccepted);
    // The list stopped reading the rows once, while they were rebuilt, and reads them again.
    EXPECT_EQ(ui.listSuspensions, 1);
    EXPECT_FALSE(ui.listSuspended);
    EXPECT_FALSE(driver.Scanning);
    // The scanning hint appears in some published status during the walk, though the final status
    // holds the summary.
    bool sawScanHint = false;
    for (const StatusTexts& status : ui.statuses) {
        sawScanHint =
            sawScanHint || status.listHint == "Scanning directories: please wait (or press ESC)";
    }
    EXPECT_TRUE(sawScanHint);
}

TEST(ScanDriver, RefreshRebuildsFromTheMapsWithoutReadingTheDisks) {
    Trees t;
    t.job.IncEqual = true;
    test::ScriptedInteraction ui;
    ScanDriver driver(ui);
    driver.CompareClick(t.job);
    EXPECT_EQ(test::Symbols(driver.Results), "><><==");  // the folder and eq.txt
    EXPECT_EQ(driver.Results.EqualCount, 2);
    // Removing the files proves Refresh does not look at the disks.
    ::unlink(t.tree.Path("src/new.txt").c_str());
    t.job.IncEqual = false;
    // CompareAgain rebuilds the rows from the stored maps, so the deleted new.txt is still listed
    // as '>'.
    driver.CompareAgain(t.job);
    EXPECT_EQ(test::Symbols(driver.Results), "><><");
    EXPECT_EQ(driver.Results.EqualCount, 0);
    EXPECT_EQ(driver.Results.NewerSourceCount, 2);
    EXPECT_EQ(driver.Status.mainHint, "|2 newer source files, 2 newer target files");
}

TEST(ScanDriver, MissingSourceFolderAsksAndYesListsTheTargetAsNewer) {
    Trees t;
    t.job.Source = Q(t.tree.Path("gone"));
    test::ScriptedInteraction ui;
    ScanDriver driver(ui);
    // Answering No stops the scan before any pair is scanned, so PairCount stays 0.
    ui.answers = {ButtonNo};
    driver.CompareClick(t.job);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, "Source folder not found");
    EXPECT_EQ(ui.messages[0].text, t.job.Source + "\n\nContinue?");
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(ui.messages[0].buttons, unsigned(ButtonYes | ButtonNo));
    EXPECT_EQ(driver.Results.PairCount, 0);

    // With Yes the missing source counts as empty, so every target entry is a newer target.
    ui.answers = {ButtonYes};
    driver.CompareClick(t.job);
    EXPECT_EQ(test::Symbols(driver.Results), "<<<<<");  // four files and the folder "same"
    EXPECT_EQ(driver.Results.NewerTargetCount, 5);

    t.job.Source = t.Src();
    t.job.Target = Q(t.tree.Path("gone-too"));
    ui.answers = {ButtonNo};
    driver.CompareClick(t.job);
    EXPECT_EQ(ui.messages.back().caption, "Target folder not found");
    EXPECT_EQ(test::Symbols(driver.Results), "<<<<<");  // the previous result stays
}

TEST(ScanDriver, MissingExcludedFolderAsksAndCanBeRemoved) {
    Trees t;
    const QString missing = Q(t.tree.Path("src/not-there"));
    // The text after "|" lists excluded items separated by ";": two folders that do not exist and
    // the pattern *.bak.
    t.job.Source = t.Src() + "|" + missing + ";*.bak;" + missing + "2";
    test::ScriptedInteraction ui;
    ScanDriver driver(ui);
    driver.CompareClick(t.job);
    ASSERT_EQ(ui.excludedMessages.size(), 1u);
    EXPECT_EQ(ui.excludedMessages[0], "Excluded source folder not found:\r\n" + missing);
    EXPECT_EQ(driver.Results.PairCount, 0);

    // With these answers the first missing folder is removed from the job's Source and the second
    // is kept. Two more questions are asked and the scan runs.
    ui.excludedAnswers = {{true, true}, {true, false}};
    driver.CompareClick(t.job);
    EXPECT_EQ(ui.excludedMessages.size(), 3u);
    EXPECT_EQ(ui.excludedMessages[2], "Excluded source folder not found:\r\n" + missing + "2");
    EXPECT_EQ(t.job.Source, t.Src() + "|*.bak;" + missing + "2");
    EXPECT_EQ(driver.Results.PairCount, 1);

    // With DirReady off the excluded folders are not checked, so the one still missing raises no
    // question.
    driver.Options.DirReady = false;
    driver.CompareClick(t.job);
    EXPECT_EQ(ui.excludedMessages.size(), 3u);  // no more questions
}

TEST(ScanDriver, TwoPairsPrefixKeysAndEmptyTheRootLabels) {
    Trees t;
    t.tree.File("src2/a.txt").File("tgt2/a.txt");
    t.job.Source = t.Src() + ";" + Q(t.tree.Path("src2"));
    t.job.Target = t.Tgt() + ";" + Q(t.tree.Path("tgt2"));
    test::ScriptedInteraction ui;
    ScanDriver driver(ui);
    // Each key starts with its pair's number, and the a.txt of pair 2 gives no row. With several
    // pairs the root labels stay empty.
    driver.CompareClick(t.job);
    EXPECT_EQ(driver.Results.PairCount, 2);
    EXPECT_EQ(test::RowKeys(driver.Results),
              QStringList({"1/new.txt", "1/old.txt", "1/only-src.txt", "1/only-tgt.txt"}));
    EXPECT_EQ(driver.DirSourceLabel, "");
    EXPECT_EQ(driver.DirTargetLabel, "");
}

TEST(ScanDriver, CancelDuringTheWalkKeepsThePreviousResultAndItsMaps) {
    Trees t;
    test::ScriptedInteraction ui;
    ScanDriver driver(ui);
    driver.CompareClick(t.job);
    ASSERT_EQ(driver.Results.RowList.size(), 4u);
    // Copies the pointer so the check below can see the same map object survive the cancelled
    // scan.
    const auto previousMap = driver.Results.SourceMap;

    t.tree.File("src/later.txt");
    // Cancels as soon as the walk's dialog stage is published, before any rows are touched.
    ui.onDialog = [&](const ScanDialogState& state) {
        if (state.caption == "Scanning") {
            driver.Progress.Cancel();
        }
    };
    driver.CompareClick(t.job);
    EXPECT_EQ(driver.Results.RowList.size(), 4u);
    EXPECT_EQ(driver.Results.SourceMap, previousMap);
    EXPECT_EQ(ui.listSuspensions, 1);  // the previous rows were never touched
    EXPECT_FALSE(driver.Scanning);
    EXPECT_TRUE(ui.dropsAccepted);
    // The dialog closes after the cancelled scan too, once per CompareClick.
    EXPECT_EQ(ui.dialogsClosed, 2);
    // Refresh rebuilds the last complete result, never a half-walked side.
    ui.onDialog = nullptr;
    driver.CompareAgain(t.job);
    EXPECT_EQ(test::RowKeys(driver.Results),
              QStringList({"new.txt", "old.txt", "only-src.txt", "only-tgt.txt"}));
}

TEST(ScanDriver, CancelDuringRowGenerationShowsTheRowsMadeSoFar) {
    Trees t;
    test::ScriptedInteraction ui;
    ScanDriver driver(ui);
    // Cancels once row generation starts. The walk is complete, so the pair counts and Refresh
    // stays on, but no row has been made yet.
    ui.onDialog = [&](const ScanDialogState& state) {
        if (state.caption.startsWith("Generating")) {
            driver.Progress.Cancel();
        }
    };
    driver.CompareClick(t.job);
    EXPECT_EQ(driver.Results.PairCount, 1);
    EXPECT_TRUE(driver.Results.RowList.empty());
    EXPECT_EQ(driver.Status.mainHint, "|No differences found");
    EXPECT_TRUE(driver.Results.RefreshEnabled);
}

TEST(ScanDriver, CancelFromAnotherThreadInTheMiddleOfTheWalkKeepsThePreviousResult) {
    test::TempTree tree;
    // 200 folders of 10 files each: the source map holds 2000 files plus 200 folders, 2200
    // entries.
    for (int d = 0; d < 200; ++d) {
        for (int f = 0; f < 10; ++f) {
            tree.File("src/d" + std::to_string(d) + "/f" + std::to_string(f));
        }
    }
    tree.Dir("tgt");
    CompareJob job;
    job.Source = Q(tree.Path("src"));
    job.Target = Q(tree.Path("tgt"));
    test::ScriptedInteraction ui;
    ScanDriver driver(ui);
    driver.CompareClick(job);
    ASSERT_EQ(driver.Results.SourceMap->Size(), 2200u);
    const auto previousMap = driver.Results.SourceMap;
    const size_t previousRows = driver.Results.RowList.size();

    // The walk has begun when it has read its first folder (the root).
    driver.Progress.FoldersRead = 0;
    // CompareClick runs on a worker while this thread waits for the root to be read, then cancels.
    // The cancel may land after the walk, so both outcomes are accepted below.
    std::thread worker([&] { driver.CompareClick(job); });
    while (driver.Progress.FoldersRead.load() == 0) {
        std::this_thread::yield();
    }
    driver.Progress.Cancel();
    worker.join();
    EXPECT_FALSE(driver.Scanning);
    // The row count is the same either way, since the tree did not change.
    EXPECT_EQ(driver.Results.RowList.size(), previousRows);
    // Either the scan finished before the cancel or its walk was dropped; never a half result.
    if (driver.LastScanCompleted) {
        EXPECT_EQ(driver.Results.SourceMap->Size(), 2200u);
    } else {
        EXPECT_EQ(driver.Results.SourceMap, previousMap);
    }
}

// The dialog's counters start from nothing with each scan and end at what the walk found.
TEST(ScanDriver, EachScanCountsItsOwnEntriesAndFolders) {
    Trees t;
    test::ScriptedInteraction ui;
    ScanDriver driver(ui);
    // Two scans of the same trees: if the counters carried over, the second scan would show twice
    // the entries and 8 folders.
    for (int scan = 0; scan < 2; ++scan) {
        driver.CompareClick(t.job);
        EXPECT_EQ(driver.Progress.EntriesFound.load(),
                  static_cast<int64_t>(driver.Results.SourceMap->Size() +
                                       driver.Results.TargetMap->Size()));
        EXPECT_EQ(driver.Progress.FoldersRead.load(), 4);  // src, src/same, tgt, tgt/same
    }
}

TEST(ScanDriverAsUnprivileged, UnreadableFolderIsLeftOutOnBothSidesAndReported) {
    // The superuser can read a folder with mode 0, so this test needs an ordinary user.
    ASSERT_NE(geteuid(), 0u) << "run this test as an unprivileged user";
    Trees t;
    t.tree.File("src/private/a.txt").File("tgt/private/a.txt").File("tgt/private/b.txt");
    // Only the source copy of private is made unreadable; the target copy stays readable with two
    // files.
    t.tree.Chmod("src/private", 0);
    test::ScriptedInteraction ui;
    ScanDriver driver(ui);
    driver.CompareClick(t.job);
    // Nothing of tgt/private looks like a target-only file that a mirror would delete.
    EXPECT_EQ(test::RowKeys(driver.Results),
              QStringList({"new.txt", "old.txt", "only-src.txt", "only-tgt.txt"}));
    // Only the source folder is reported, with its error text; the readable tgt/private adds no
    // entry.
    EXPECT_EQ(driver.Results.UnreadableFolders,
              QStringList({t.Src() + "/private: Permission denied"}));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, "Velmora warning");
    EXPECT_TRUE(ui.messages[0].text.contains(t.Src() + "/private"));
    // The summary hint gets a note of the skipped folder appended after the counts.
    EXPECT_TRUE(driver.Status.mainHint.endsWith("; 1 folder could not be read and was skipped"));
}

}  // namespace
}  // namespace velmora
