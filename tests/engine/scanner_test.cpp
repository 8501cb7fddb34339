/*
 * Tests the scanner that walks a root folder, or several pairs of roots at once, into entry maps
 * keyed by relative path. Most tests build a real folder tree with TempTree and pass it through
 * the Scan helper. Scan parses a one-pair job, sets up visibility, progress and context, runs
 * ScanSide and then Finish on the map. The tests then compare the keys, entry data, unreadable
 * prefixes and progress counters it returns. Folder keys end in "/ <DIR>", and keys of a numbered
 * pair start with that number and a slash. Two tests drive the scanner directly: one walks four
 * sides with several thread counts, and one cancels from a second thread while the walk runs.
 */
#include "engine/scanner.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <QSet>
#include <optional>
#include <thread>

#include "platform/attributes.h"
#include "platform/daycount.h"
#include "platform/namecodec.h"
#include "scriptedinteraction.h"
#include "temptree.h"

namespace velmora {
namespace {

// Turns a byte path from the tree helper into a QString with DecodeName, the inverse of the
// EncodeName check at the invalid UTF-8 test, so names that are not valid UTF-8 can still be given
// as roots.
QString Q(const std::string& s) {
    return DecodeName(s);
}

// Everything one Scan call leaves behind, copied out before the scanner, progress and cancel flag
// go out of scope.
struct SideScan {
    EntryMap map;
    QStringList keys;
    // ScanSide's return value, which is false when the walk was cancelled, as the cancel test
    // expects.
    bool completed = false;
    // Key prefixes of folders that could not be read, such as "2/locked/" for pair 2, taken from
    // the scanner once the walk has returned.
    QStringList unreadable;
    int64_t entriesFound = 0;
    int64_t foldersRead = 0;
};

// Walks `root` as the source (or target) of a one-pair job with the given texts.
SideScan Scan(const QString& root, CompareJob job, bool listDirs = true, bool isTarget = false,
              int pairNumber = 0, bool cancelled = false) {
    // Fills only the side that is not walked, so the job still parses as a full pair while the
    // walked side keeps `root`.
    const QString otherRoot = "/nowhere";
    // A job that brings its own Source or Target, as the exclusion test does, keeps it, so the
    // exclusion lists written after "|" take effect.
    if (job.Source.isEmpty()) {
        job.Source = isTarget ? otherRoot : root;
    }
    if (job.Target.isEmpty()) {
        job.Target = isTarget ? root : otherRoot;
    }
    const ParsedJob parsed = ParseJob(job);
    // When `cancelled` is true the flag is already set before ScanSide starts, so the walk stops
    // before reading its first folder.
    std::atomic<bool> cancel{cancelled};
    ScanProgress progress(cancel);
    const EntryVisibility visibility(job, parsed);
    // listDirs decides whether folders get their own "<DIR>" records; the same UTC offset is used
    // by the time test to compute its expected day count.
    const ScanContext context(visibility, listDirs, CurrentUtcOffsetSeconds(), progress);
    Scanner scanner(context);
    test::ScriptedInteraction ui;
    SideScan result;
    // Finish runs before the map is iterated, and the keys are read in the map's order afterwards,
    // which is why most tests can compare ordered lists.
    result.completed = scanner.ScanSide(root, result.map, pairNumber, isTarget, ui);
    result.map.Finish();
    for (const EntryRecord& record : result.map) {
        result.keys.append(record.Key().toString());
    }
    result.unreadable = scanner.UnreadablePrefixes();
    result.entriesFound = progress.EntriesFound;
    result.foldersRead = progress.FoldersRead;
    return result;
}

// "*.txt" drops b.doc and docs/d.doc, but the folder docs is still recorded and walked, so
// docs/c.txt is found.
TEST(Scanner, FilterAppliesToFilesOnlyAndFoldersAreWalked) {
    test::TempTree tree;
    tree.File("a.txt").File("b.doc").File("docs/c.txt").File("docs/d.doc");
    CompareJob job;
    job.Filter = "*.txt";
    const SideScan scan = Scan(Q(tree.Root()), job);
    EXPECT_TRUE(scan.completed);
    EXPECT_EQ(scan.keys, QStringList({"a.txt", "docs/ <DIR>", "docs/c.txt"}));
}

TEST(Scanner, ListDirsAndIncSubDirDecideWhatIsRecordedAndWalked) {
    test::TempTree tree;
    tree.File("a.txt").File("sub/b.txt").File("sub/deeper/c.txt");
    CompareJob job;
    // With listDirs false, files at every depth are listed and no "<DIR>" key appears.
    EXPECT_EQ(Scan(Q(tree.Root()), job, false).keys,
              QStringList({"a.txt", "sub/b.txt", "sub/deeper/c.txt"}));
    // With IncSubDir off, only the root's own files remain, and sub is not recorded either,
    // although listDirs is true.
    job.IncSubDir = false;
    EXPECT_EQ(Scan(Q(tree.Root()), job).keys, QStringList({"a.txt"}));
}

TEST(Scanner, RecordsTimeSizeAndAttributesOfEachEntry) {
    test::TempTree tree;
    // A 5-byte file with a modification time carrying nanoseconds and mode 0444, beside a folder
    // with mode 0700.
    tree.File("a.txt", "hello").Mtime("a.txt", 1700000000, 987654321).Chmod("a.txt", 0444);
    tree.Dir("d", 0700);
    const SideScan scan = Scan(Q(tree.Root()), CompareJob{});
    ASSERT_EQ(scan.keys, QStringList({"a.txt", "d/ <DIR>"}));
    const EntryData& file = scan.map[0].Data;
    EXPECT_EQ(file.Size, 5);
    // The permission bits sit above bit 16 and the attribute flags below; mode 0444 has no write
    // bit, so the read-only flag is set as well.
    EXPECT_EQ(file.Attr, (0444u << 16) | kAttrReadOnly);
    // The expected day count comes from the same seconds, nanoseconds and UTC offset, so the times
    // can be compared as doubles.
    const double expected =
        DayCountFromFileTime({1700000000, 987654321}, CurrentUtcOffsetSeconds());
    EXPECT_DOUBLE_EQ(file.Time, expected);
    const EntryData& dir = scan.map[1].Data;
    // Folders are recorded with time 0 and size -1.
    EXPECT_EQ(dir.Time, 0);
    EXPECT_EQ(dir.Size, -1);
    EXPECT_EQ(dir.Attr, (0700u << 16) | kAttrDirectory);
}

// Links are recorded as files and never followed, so "real/loop", which points back to "..",
// cannot make the walk recurse. A dangling link is still listed, and the FIFO is not.
TEST(Scanner, LinksAreFilesNeverWalkedAndSpecialFilesAreLeftOut) {
    test::TempTree tree;
    tree.File("real/x.txt").Symlink("real/loop", "..").Symlink("to-real", "real");
    tree.Symlink("dangling", "missing").Fifo("pipe");
    const SideScan scan = Scan(Q(tree.Root()), CompareJob{});
    EXPECT_EQ(scan.keys,
              QStringList({"dangling", "real/ <DIR>", "real/loop", "real/x.txt", "to-real"}));
    for (const EntryRecord& record : scan.map) {
        if (record.Key() == u"to-real") {
            // The link to a folder carries the reparse-point flag, and its size of 4 is the length
            // of its target text "real".
            EXPECT_EQ(record.Data.Attr & kAttrReparsePoint, kAttrReparsePoint);
            EXPECT_EQ(record.Data.Size, 4);  // the link's own size
        }
    }
}

// Temporary copies such as ".report.txt.velmora-aZ09Qx", the 200-character one in sub, and the
// link ".link.velmora-Q1w2E3" are left out. Each near miss below is kept: the name after the dot
// is empty or missing, the leading dot is missing, the suffix holds a '!', the suffix has seven
// characters, or the entry is a folder.
TEST(Scanner, TemporaryFilesOfUnfinishedCopiesAreNeverListed) {
    test::TempTree tree;
    const std::string cutName = std::string(200, 'n');
    tree.File("report.txt", "kept").File(".report.txt.velmora-aZ09Qx", "half a copy");
    tree.File("sub/." + cutName + ".velmora-Ab12Cd").Symlink(".link.velmora-Q1w2E3", "report.txt");
    // Names that merely look like one, and a folder (copies never make folders).
    tree.File(".velmora-12345").File("x.velmora-ABCDEF").File(".a.velmora-ABCDE!");
    tree.File("..velmora-ABCDEF").File(".a.velmora-ABCDEFG").File(".d.velmora-ABCDEF/inner.txt");
    const SideScan scan = Scan(Q(tree.Root()), CompareJob{});
    // Compared as a set, because only which names survive matters here.
    const QSet<QString> keys(scan.keys.begin(), scan.keys.end());
    EXPECT_EQ(keys, QSet<QString>({"report.txt", "sub/ <DIR>", ".velmora-12345", "x.velmora-ABCDEF",
                                   ".a.velmora-ABCDE!", "..velmora-ABCDEF", ".a.velmora-ABCDEFG",
                                   ".d.velmora-ABCDEF/ <DIR>", ".d.velmora-ABCDEF/inner.txt"}));
}

// Both case variants of Makefile are kept as separate entries, and the name with byte 0xff
// survives the walk.
TEST(Scanner, NamesDifferingOnlyInCaseAndInvalidUtf8NamesAreKeptExactly) {
    test::TempTree tree;
    tree.File("Makefile").File("makefile").File("bad-\xff.txt");
    const SideScan scan = Scan(Q(tree.Root()), CompareJob{});
    ASSERT_EQ(scan.keys.size(), 3);
    EXPECT_TRUE(scan.keys.contains("Makefile"));
    EXPECT_TRUE(scan.keys.contains("makefile"));
    // Adjacent: equal without case, then ordered by their exact code units.
    EXPECT_EQ(scan.keys.indexOf("Makefile") + 1, scan.keys.indexOf("makefile"));
    bool foundBad = false;
    for (const QString& key : scan.keys) {
        // Encoding the key back to bytes and matching the original name shows that the 0xff byte
        // was neither replaced nor dropped.
        foundBad = foundBad || EncodeName(key) == "bad-\xff.txt";
    }
    EXPECT_TRUE(foundBad);
}

TEST(Scanner, ExcludedFoldersAreSkippedOnBothSides) {
    test::TempTree tree;
    tree.File("src/TEMP/x").File("src/keep/temp/y").File("src/cache/z").File("src/keep/w");
    tree.File("tgt/temp/x").File("tgt/cache/z").File("tgt/cache2/v");
    const QString src = Q(tree.Path("src"));
    const QString tgt = Q(tree.Path("tgt"));
    CompareJob job;
    // A bare name on the target side skips that name everywhere; a full source path also skips
    // the folder at the same place in the target.
    job.Source = src + "|" + src + "/cache";
    job.Target = tgt + "|temp";
    // On the source side, TEMP and keep/temp fall to the bare "temp" whatever their case and
    // depth, and cache falls to its full path, leaving only keep/w.
    EXPECT_EQ(Scan(src, job, false).keys, QStringList({"keep/w"}));
    // On the target side, temp goes by name and cache goes because it sits where src/cache sits.
    // cache2 only starts with that name, so it stays.
    EXPECT_EQ(Scan(tgt, job, false, true).keys, QStringList({"cache2/v"}));
}

// A filter of only spaces records no files and leaves out the hidden .hidden folder while still
// recording visible. "*" brings back the files and the hidden folder with its contents.
TEST(Scanner, BlankFilterRecordsNoFilesAndSkipsHiddenFolders) {
    test::TempTree tree;
    tree.File("a.txt").File("visible/b.txt").File(".hidden/c.txt");
    CompareJob job;
    job.Filter = "   ";
    EXPECT_EQ(Scan(Q(tree.Root()), job).keys, QStringList({"visible/ <DIR>"}));
    job.Filter = "*";
    EXPECT_EQ(Scan(Q(tree.Root()), job).keys,
              QStringList(
                  {".hidden/ <DIR>", ".hidden/c.txt", "a.txt", "visible/ <DIR>", "visible/b.txt"}));
}

// Pair number 3 prefixes each key with "3/"; the other tests pass 0, which adds no prefix.
TEST(Scanner, PairNumberPrefixesEveryKey) {
    test::TempTree tree;
    tree.File("a.txt").File("docs/b.txt");
    EXPECT_EQ(Scan(Q(tree.Root()), CompareJob{}, true, false, 3).keys,
              QStringList({"3/a.txt", "3/docs/ <DIR>", "3/docs/b.txt"}));
}

// Reads the keys of a map in its order, the same way the loop in Scan does, for maps that
// ScanSides fills.
QStringList KeysOf(const EntryMap& map) {
    QStringList keys;
    for (const EntryRecord& record : map) {
        keys.append(record.Key().toString());
    }
    return keys;
}

// Two pairs walked at once, one root on a second device where the machine has one (a memory
// file system), by one thread, a few or the scanner's choice: every key lands in its own side
// with its own pair number, and nothing is lost or doubled.
TEST(Scanner, SidesWalkedAtOnceKeepTheirEntriesWithAnyNumberOfThreads) {
    // The second device is the memory file system when /dev/shm is writable; otherwise both pairs
    // stay on the one disk tree.
    test::TempTree disk;
    std::optional<test::TempTree> memory;
    if (::access("/dev/shm", W_OK) == 0) {
        memory.emplace("/dev/shm");
    }
    test::TempTree& second = memory ? *memory : disk;
    // Each of the 40 folders holds d<i>/e/ and one file, giving three keys per folder on each
    // source root and on t1.
    for (int i = 0; i < 40; ++i) {
        const std::string folder = "d" + std::to_string(i) + "/e/";
        disk.File("s1/" + folder + "f.txt").File("t1/" + folder + "g.txt");
        second.File("s2/" + folder + "h.txt");
    }
    // t2 holds a single file, so pair 2's target differs in shape from its source.
    disk.File("t2/only.txt");
    QStringList expectedSource;
    QStringList expectedTarget;
    // Expected counts: source 40 × 2 pairs × 3 = 240 keys, target 40 × 3 + 1 = 121 keys.
    for (int i = 0; i < 40; ++i) {
        for (const QString& pair : {QStringLiteral("1/"), QStringLiteral("2/")}) {
            const QString folder = pair + "d" + QString::number(i);
            expectedSource << folder + "/ <DIR>" << folder + "/e/ <DIR>"
                           << folder + (pair == "1/" ? "/e/f.txt" : "/e/h.txt");
        }
        const QString folder = "1/d" + QString::number(i);
        expectedTarget << folder + "/ <DIR>" << folder + "/e/ <DIR>" << folder + "/e/g.txt";
    }
    expectedTarget << "2/only.txt";
    CompareJob job;
    // ";" separates the pairs, so SourceList[0] is s1 and SourceList[1] is s2, and likewise on the
    // target side.
    job.Source = Q(disk.Path("s1")) + ";" + Q(second.Path("s2"));
    job.Target = Q(disk.Path("t1")) + ";" + Q(disk.Path("t2"));
    const ParsedJob parsed = ParseJob(job);
    const EntryVisibility visibility(job, parsed);
    for (const int threads : {1, 3, 0}) {
        // Each round gets a new cancel flag, progress, scanner and maps, so counts from one thread
        // setting do not add to the next.
        std::atomic<bool> cancel{false};
        ScanProgress progress(cancel);
        const ScanContext context(visibility, true, CurrentUtcOffsetSeconds(), progress, threads);
        Scanner scanner(context);
        test::ScriptedInteraction ui;
        EntryMap source;
        EntryMap target;
        // Each side is given its root, the map it fills, its pair number and whether it is a
        // target; both pairs share one map per side.
        ASSERT_TRUE(scanner.ScanSides({{parsed.SourceList[0], &source, 1, false},
                                       {parsed.TargetList[0], &target, 1, true},
                                       {parsed.SourceList[1], &source, 2, false},
                                       {parsed.TargetList[1], &target, 2, true}},
                                      ui));
        source.Finish();
        target.Finish();
        QStringList sourceKeys = KeysOf(source);
        QStringList targetKeys = KeysOf(target);
        // Sorted on both sides, because the expected lists are built folder by folder rather than
        // in the map's order; sorting the expected lists again on later rounds changes nothing.
        sourceKeys.sort();
        targetKeys.sort();
        expectedSource.sort();
        expectedTarget.sort();
        EXPECT_EQ(sourceKeys, expectedSource) << threads << " threads";
        EXPECT_EQ(targetKeys, expectedTarget) << threads << " threads";
        // EntriesFound counts over all four sides: 240 + 121 = 361.
        EXPECT_EQ(progress.EntriesFound.load(), expectedSource.size() + expectedTarget.size());
    }
}

// A root that does not exist counts as a completed walk, with no keys and no unreadable prefix.
TEST(Scanner, MissingRootGivesAnEmptySideWithoutComplaint) {
    test::TempTree tree;
    const SideScan scan = Scan(Q(tree.Path("missing")), CompareJob{});
    EXPECT_TRUE(scan.completed);
    EXPECT_TRUE(scan.keys.isEmpty());
    EXPECT_TRUE(scan.unreadable.isEmpty());
}

TEST(Scanner, CancelStopsTheWalk) {
    test::TempTree tree;
    for (int i = 0; i < 50; ++i) {
        tree.File("d" + std::to_string(i) + "/f.txt");
    }
    const SideScan scan = Scan(Q(tree.Root()), CompareJob{}, true, false, 0, true);
    EXPECT_FALSE(scan.completed);
    EXPECT_TRUE(scan.keys.isEmpty());  // cancelled before the first folder was read
}

// The counters the dialog shows end at what the walk recorded and read, also past a folder of
// more entries than the walk publishes at once.
TEST(Scanner, CountersHoldTheEntriesRecordedAndTheFoldersRead) {
    test::TempTree tree;
    for (int i = 0; i < 150; ++i) {
        tree.File("big/f" + std::to_string(i) + ".txt");
    }
    tree.File("big/left-out.doc").File("sub/deeper/a.txt");
    CompareJob job;
    job.Filter = "*.txt";
    for (const bool listDirs : {true, false}) {
        const SideScan scan = Scan(Q(tree.Root()), job, listDirs);
        // With folder records, 151 files plus big, sub and sub/deeper make 154; without them, only
        // the 151 files.
        EXPECT_EQ(scan.keys.size(), listDirs ? 154 : 151);
        EXPECT_EQ(scan.entriesFound, scan.keys.size()) << listDirs;
        EXPECT_EQ(scan.foldersRead, 4) << listDirs;  // the root, big, sub, sub/deeper
    }
}

// A walk cancelled after it has read folders hands back none of their entries: they would only
// be sorted and merged to be thrown away.
TEST(Scanner, ACancelledWalkHandsBackNoEntries) {
    // 200 folders of 10 files each: 2000 files plus 200 folder records, which gives the 2200
    // expected below.
    test::TempTree tree;
    for (int d = 0; d < 200; ++d) {
        for (int f = 0; f < 10; ++f) {
            tree.File("d" + std::to_string(d) + "/f" + std::to_string(f));
        }
    }
    CompareJob job;
    job.Source = Q(tree.Root());
    job.Target = "/nowhere";
    const ParsedJob parsed = ParseJob(job);
    std::atomic<bool> cancel{false};
    ScanProgress progress(cancel);
    const EntryVisibility visibility(job, parsed);
    const ScanContext context(visibility, true, CurrentUtcOffsetSeconds(), progress);
    Scanner scanner(context);
    test::ScriptedInteraction ui;
    EntryMap map;
    std::atomic<bool> walked{false};
    // Cancels as soon as the walk reports its first folder read. The walked flag ends the wait if
    // ScanSide returns without the counter having moved.
    std::thread watcher([&] {
        while (progress.FoldersRead.load() == 0 && !walked) {
            std::this_thread::yield();
        }
        progress.Cancel();
    });
    // The walk runs on this thread while the watcher cancels from its own.
    const bool completed = scanner.ScanSide(Q(tree.Root()), map, 0, false, ui);
    walked = true;
    watcher.join();
    map.Finish();
    // Either the walk ended before the cancel or its entries were dropped.
    EXPECT_EQ(map.Size(), completed ? 2200u : 0u);
    // The cancel was only sent after at least one folder had been read, so entries had been
    // collected before they were dropped.
    EXPECT_GT(progress.FoldersRead.load(), 0);
}

// Needs an unprivileged user, because root can read folders whatever their mode. locked (mode 0)
// cannot be listed at all, and open/names-only (0444) lacks the search bit.
TEST(ScannerAsUnprivileged, UnreadableFoldersAreReportedAsKeyPrefixes) {
    ASSERT_NE(geteuid(), 0u) << "run this test as an unprivileged user";
    test::TempTree tree;
    tree.File("open/a.txt").File("locked/b.txt").File("open/names-only/c.txt");
    tree.Chmod("locked", 0).Chmod("open/names-only", 0444);
    const SideScan scan = Scan(Q(tree.Root()), CompareJob{}, true, false, 2);
    EXPECT_TRUE(scan.completed);
    EXPECT_EQ(scan.unreadable.size(), 2);
    EXPECT_TRUE(scan.unreadable.contains("2/locked/"));
    EXPECT_TRUE(scan.unreadable.contains("2/open/names-only/"));
    // The unreadable folder itself is still recorded, and its prefix in the list carries the pair
    // number and a trailing slash.
    EXPECT_TRUE(scan.keys.contains("2/locked/ <DIR>"));
}

}  // namespace
}  // namespace velmora
