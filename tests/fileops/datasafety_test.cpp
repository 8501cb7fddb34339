// What file operations must never do, whatever the trees look like when they run: write or
// delete through a link, replace or delete what changed after the scan, delete what the job does
// not list, or take a folder for a file because of its name.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "fileopsfixture.h"

namespace velmora {
namespace {

// Two times 1000 seconds apart, used to make one side clearly newer.
constexpr int64_t kOld = 1700000000;
constexpr int64_t kNew = kOld + 1000;

// True when some message shown to the user has exactly this text.
bool AnyMessage(const test::FileOpsFixture& f, const QString& text) {
    for (const Message& message : f.ui.messages) {
        if (message.text == text) {
            return true;
        }
    }
    return false;
}

// All message texts joined with " | ", streamed after failing expectations so the output shows
// what was said instead.
std::string Texts(const test::FileOpsFixture& f) {
    QStringList texts;
    for (const Message& message : f.ui.messages) {
        texts.append(message.text);
    }
    return texts.join(u" | ").toStdString();
}

// Replaces a folder by a link to `target` (as someone might between the scan and the command).
void SwapForLink(test::FileOpsFixture& f, const std::string& folder, const std::string& target) {
    // Renaming keeps the real folder and its files at folder.moved, so the link taking its name
    // points elsewhere while nothing scanned is lost.
    ASSERT_EQ(::rename(f.tree.Path(folder).c_str(), f.tree.Path(folder + ".moved").c_str()), 0);
    // The link holds the absolute path of target inside the temporary tree.
    f.tree.Symlink(folder, f.tree.Path(target));
}

struct LinkCase {
    const char* name;
    std::function<void(test::FileOpsFixture&)> before;  // the trees the scan sees
    std::function<void(test::FileOpsFixture&)> after;   // what changes before the command
    std::function<void(test::FileOpsFixture&)> command;
    const char* link;  // the link the failure must name
};

// Each case leads a command to a folder that is, or has become, a link to outside. The one file
// there must stay unchanged and alone, and a failure must name the link.
TEST(DataSafety, NothingIsWrittenOrDeletedThroughALinkBelowTheRoot) {
    const LinkCase cases[] = {
        {"update into a target folder that is a link",
         [](test::FileOpsFixture& f) {
             f.tree.File("src/d/f.txt", "new").Mtime("src/d/f.txt", kNew);
             f.tree.Symlink("tgt/d", f.tree.Path("outside"));
         },
         {},
         [](test::FileOpsFixture& f) { f.update.UpdateAllClick(); },
         "tgt/d"},
        {"synchronize back into a source folder that is a link",
         [](test::FileOpsFixture& f) {
             f.tree.Symlink("src/d", f.tree.Path("outside"));
             f.tree.File("tgt/d/f.txt", "new").Mtime("tgt/d/f.txt", kNew);
         },
         {},
         [](test::FileOpsFixture& f) { f.update.SynchronizeAllClick(); },
         "src/d"},
        {"update into a folder swapped for a link after the scan",
         [](test::FileOpsFixture& f) {
             f.tree.File("src/d/f.txt", "new").Mtime("src/d/f.txt", kNew);
             f.tree.File("tgt/d/f.txt", "old").Mtime("tgt/d/f.txt", kOld);
         },
         [](test::FileOpsFixture& f) { SwapForLink(f, "tgt/d", "outside"); },
         [](test::FileOpsFixture& f) { f.update.UpdateAllClick(); }, "tgt/d"},
        {"eliminate in a folder swapped for a link after the scan",
         [](test::FileOpsFixture& f) { f.tree.File("tgt/d/f.txt", "mine"); },
         [](test::FileOpsFixture& f) { SwapForLink(f, "tgt/d", "outside"); },
         [](test::FileOpsFixture& f) { f.deletion.EraseTargetClick(); }, "tgt/d"},
        {"delete to the trash in a folder swapped for a link after the scan",
         [](test::FileOpsFixture& f) { f.tree.File("tgt/d/f.txt", "mine"); },
         [](test::FileOpsFixture& f) { SwapForLink(f, "tgt/d", "outside"); },
         [](test::FileOpsFixture& f) { f.deletion.DeleteTargetClick(); }, "tgt/d"},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::FileOpsFixture f;
        // Trash moves land under this data folder inside the temporary tree.
        setenv("XDG_DATA_HOME", f.tree.Path("data").c_str(), 1);
        f.tree.File("outside/f.txt", "precious");
        // A source row that does not pass through the linked folder.
        f.tree.File("src/other.txt", "other");
        f.settings.AutoScan = false;
        f.settings.MinDele = 0;
        f.settings.WarnDirs = false;
        c.before(f);
        f.Scan();
        if (c.after) {
            c.after(f);
        }
        c.command(f);
        // Unset before the checks, so a failed expectation cannot leave it set for the next case.
        unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(f.Read("outside/f.txt"), "precious");
        // Exactly one entry means nothing at all was added in outside, not even a partly written
        // file.
        EXPECT_EQ(test::CountEntries(f.tree.Path("outside")), 1);
        EXPECT_TRUE(AnyMessage(f, f.Shown(c.link) + ": is a symbolic link, not a folder"))
            << Texts(f);
        EXPECT_GT(f.context.FailureCount, 0);
    }
}

// Only the linked folder is refused: e and z are still copied and the run is not marked cancelled.
TEST(DataSafety, TheRunGoesOnAfterAFolderThatIsALink) {
    test::FileOpsFixture f;
    f.tree.File("src/d/f.txt", "new").File("src/e/g.txt", "g").File("src/z.txt", "z");
    f.tree.Symlink("tgt/d", f.tree.Path("outside"));
    // outside is made after the link, so the link resolves to an empty folder.
    f.tree.Dir("outside");
    f.Scan();
    f.update.UpdateAllClick();
    // f.txt could have reached outside only by writing through tgt/d.
    EXPECT_FALSE(f.Exists("outside/f.txt"));
    EXPECT_EQ(f.Read("tgt/e/g.txt"), "g");
    EXPECT_EQ(f.Read("tgt/z.txt"), "z");
    EXPECT_FALSE(f.context.OperationCancelled);
}

struct ChangeCase {
    const char* name;
    std::function<void(test::FileOpsFixture&)> before;
    std::function<void(test::FileOpsFixture&)> after;
    std::function<void(test::FileOpsFixture&)> command;
    const char* changed;  // the item the failure names
    const char* verb;     // "copied" or "deleted"
    const char* kept;     // a file that must still hold `contents`
    const char* contents;
};

// Each case changes one side between the scan and the command. The command must leave the named
// file with its contents and report exactly one failure for the changed item.
TEST(DataSafety, AnItemChangedSinceTheScanIsNeitherReplacedNorDeleted) {
    const auto newerSource = [](test::FileOpsFixture& f) {
        f.tree.File("src/a.txt", "source").Mtime("src/a.txt", kNew);
        // The third argument gives nanoseconds, which the later touch from 5 to 6 relies on.
        f.tree.File("tgt/a.txt", "target").Mtime("tgt/a.txt", kOld, 5);
    };
    const auto update = [](test::FileOpsFixture& f) { f.update.UpdateAllClick(); };
    const auto eliminate = [](test::FileOpsFixture& f) { f.deletion.EraseTargetClick(); };
    // Each of these counts as a change and refuses the step: a new time, a new size at the same
    // time, a target the scan never saw, a changed source, or a file turned into a folder.
    const ChangeCase cases[] = {
        {"target edited", newerSource,
         [](test::FileOpsFixture& f) { f.tree.File("tgt/a.txt", "edited"); }, update, "tgt/a.txt",
         "copied", "tgt/a.txt", "edited"},
        {"target touched by one nanosecond", newerSource,
         [](test::FileOpsFixture& f) { f.tree.Mtime("tgt/a.txt", kOld, 6); }, update, "tgt/a.txt",
         "copied", "tgt/a.txt", "target"},
        {"target of the same time with another size", newerSource,
         [](test::FileOpsFixture& f) {
             f.tree.File("tgt/a.txt", "target!").Mtime("tgt/a.txt", kOld, 5);
         },
         update, "tgt/a.txt", "copied", "tgt/a.txt", "target!"},
        {"target made after the scan",
         [](test::FileOpsFixture& f) { f.tree.File("src/a.txt", "source"); },
         [](test::FileOpsFixture& f) { f.tree.File("tgt/a.txt", "mine"); }, update, "tgt/a.txt",
         "copied", "tgt/a.txt", "mine"},
        {"source edited", newerSource,
         [](test::FileOpsFixture& f) { f.tree.File("src/a.txt", "half-written"); }, update,
         "src/a.txt", "copied", "tgt/a.txt", "target"},
        {"target-only file edited before its elimination",
         [](test::FileOpsFixture& f) { f.tree.File("tgt/a.txt", "target"); },
         [](test::FileOpsFixture& f) { f.tree.File("tgt/a.txt", "new work"); }, eliminate,
         "tgt/a.txt", "deleted", "tgt/a.txt", "new work"},
        {"file replaced by a folder before its elimination",
         [](test::FileOpsFixture& f) { f.tree.File("tgt/a.txt", "target"); },
         [](test::FileOpsFixture& f) {
             // The file becomes a folder of the same name, so deleting what the scan saw as a file
             // would take the folder's new contents with it.
             ASSERT_EQ(::unlink(f.tree.Path("tgt/a.txt").c_str()), 0);
             f.tree.File("tgt/a.txt/inner.txt", "new work");
         },
         eliminate, "tgt/a.txt", "deleted", "tgt/a.txt/inner.txt", "new work"},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::FileOpsFixture f;
        f.settings.AutoScan = false;
        f.settings.MinDele = 0;
        f.settings.WarnDirs = false;
        c.before(f);
        f.Scan();
        c.after(f);
        c.command(f);
        EXPECT_EQ(f.Read(c.kept), c.contents);
        EXPECT_TRUE(AnyMessage(f, f.Shown(c.changed) + ": changed since the scan; not " + c.verb))
            << Texts(f);
        // Only the changed item fails.
        EXPECT_EQ(f.context.FailureCount, 1);
    }
}

TEST(DataSafety, UpdateAllOfTheComparisonGoesThroughTheSameCheck) {
    test::FileOpsFixture f;
    f.tree.File("src/a.txt", "source").Mtime("src/a.txt", kNew);
    f.tree.File("tgt/a.txt", "target").Mtime("tgt/a.txt", kOld);
    f.Scan();
    // The same old second but 7 nanoseconds and new contents: the dialog's UpdateAll must not copy
    // over it.
    f.tree.File("tgt/a.txt", "edited").Mtime("tgt/a.txt", kOld, 7);
    f.ui.differenceAnswers = {DifferenceChoice::UpdateAll};
    f.comparison.CompareAllClick();
    EXPECT_EQ(f.Read("tgt/a.txt"), "edited");
    EXPECT_TRUE(AnyMessage(f, f.Shown("tgt/a.txt") + ": changed since the scan; not copied"))
        << Texts(f);
}

// The source is empty, so every target item is one-sided and the mirror deletes it, except what
// appeared or changed after the scan.
TEST(DataSafety, ARemovedFolderKeepsWhatWasMadeOrChangedAfterTheScan) {
    test::FileOpsFixture f;
    f.tree.File("tgt/old/a.txt", "a").File("tgt/old/b.txt", "b").File("tgt/gone/c.txt", "c");
    f.settings.UseAPI = true;
    f.Scan();
    // late.txt was not scanned and b.txt changes after the scan, so both stay, and old is kept for
    // them with one notice.
    f.tree.File("tgt/old/late.txt", "late");
    f.tree.File("tgt/old/b.txt", "edited");
    f.update.MirrorClick();
    EXPECT_FALSE(f.Exists("tgt/gone"));
    EXPECT_FALSE(f.Exists("tgt/old/a.txt"));
    EXPECT_EQ(f.Read("tgt/old/late.txt"), "late");
    EXPECT_EQ(f.Read("tgt/old/b.txt"), "edited");
    EXPECT_EQ(f.context.Notices, QStringList(f.Shown("tgt/old") +
                                             ": kept; it holds items the comparison does not list "
                                             "or that changed since the scan"));
}

TEST(DataSafety, MirrorAndEliminateDeleteOnlyWhatTheJobLists) {
    for (const bool mirror : {true, false}) {
        SCOPED_TRACE(mirror ? "mirror" : "eliminate");
        test::FileOpsFixture f;
        f.tree.File("tgt/old/x.txt").File("tgt/old/keep.dat", "data");
        f.tree.File("tgt/old/ex/e.txt", "excluded").File("tgt/old/deep/y.txt");
        f.tree.Fifo("tgt/old/pipe");
        f.tree.File("tgt/gone/z.txt");
        // Only *.txt files are the job's, and the part after the bar in Target excludes
        // tgt/old/ex. So keep.dat, the excluded file and the FIFO stay, and old is kept for them.
        f.job.Filter = QStringLiteral("*.txt");
        f.job.Target = f.Q("tgt") + u'|' + f.Q("tgt/old/ex");
        f.settings.UseAPI = true;
        // Made a clock tick before the scan: only the job's view may keep them.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        f.Scan();
        if (mirror) {
            f.update.MirrorClick();
        } else {
            f.deletion.EraseTargetClick();
        }
        // Folders holding only listed files, gone and deep, go entirely.
        EXPECT_FALSE(f.Exists("tgt/gone"));
        EXPECT_FALSE(f.Exists("tgt/old/x.txt"));
        EXPECT_FALSE(f.Exists("tgt/old/deep"));
        EXPECT_EQ(f.Read("tgt/old/keep.dat"), "data");
        EXPECT_EQ(f.Read("tgt/old/ex/e.txt"), "excluded");
        EXPECT_TRUE(f.Exists("tgt/old/pipe"));
        // Kept items are not failures; the single notice covers keeping old.
        EXPECT_EQ(f.context.FailureCount, 0) << f.context.FailureTexts.join(u'\n').toStdString();
        EXPECT_EQ(f.context.Notices.size(), 1);
    }
}

// A folder renamed away and back while the scan ran is missing from its side's list: the other
// side's folder and file look one-sided, but what is at their place now keeps them.
TEST(DataSafety, AOneSidedItemWhoseCounterpartAppearedIsNotDeleted) {
    test::FileOpsFixture f;
    f.tree.File("tgt/back/f.txt", "target copy").File("tgt/lone.txt", "t").File("tgt/gone.txt");
    f.settings.UseAPI = true;
    f.Scan();
    // The target file is a row while the source side still has no back folder.
    ASSERT_NE(f.Row("back/f.txt"), nullptr);
    // Source items now exist where one-sided target items are. The mirror must spare those and
    // delete only gone.txt, whose place on the source side is still empty.
    f.tree.File("src/back/f.txt", "source copy").File("src/lone.txt", "s");
    f.update.MirrorClick();
    EXPECT_EQ(f.Read("tgt/back/f.txt"), "target copy");
    EXPECT_EQ(f.Read("tgt/lone.txt"), "t");
    EXPECT_FALSE(f.Exists("tgt/gone.txt"));
    // Three refusals, among them the one for lone.txt checked below.
    EXPECT_EQ(f.context.FailureCount, 3) << Texts(f);
    EXPECT_TRUE(f.context.FailureTexts.join(u'\n').contains(
        f.Shown("tgt/lone.txt") + QStringLiteral(": changed since the scan; not deleted")))
        << f.context.FailureTexts.join(u'\n').toStdString();
}

TEST(DataSafety, AFileNamedLikeTheFolderMarkerIsAnOrdinaryFile) {
    for (const bool listDirs : {true, false}) {
        SCOPED_TRACE(listDirs ? "folders listed" : "folders not listed");
        test::FileOpsFixture f;
        setenv("XDG_DATA_HOME", f.tree.Path("data").c_str(), 1);
        // Files literally named " <DIR>", at the target root and in sub, spelled like the marker
        // that folder rows carry.
        f.tree.File("tgt/ <DIR>", "marker").File("tgt/sub/ <DIR>", "inner marker");
        // newer.txt is newer on the target, so the mirror leaves it; keep.txt is copied over.
        f.tree.File("tgt/newer.txt", "newer").Mtime("tgt/newer.txt", kNew);
        f.tree.File("src/newer.txt", "older").Mtime("src/newer.txt", kOld);
        f.tree.File("src/keep.txt", "keep");
        f.tree.File("tgt/sub/kept.txt", "kept").File("src/sub/kept.txt", "kept");
        f.settings.Comparison.ListDirs = listDirs;
        f.settings.UseAPI = true;
        f.settings.AutoScan = false;
        f.Scan();
        // The marker file is a row of its own, not a folder.
        ASSERT_NE(f.Row(" <DIR>"), nullptr);
        EXPECT_FALSE(f.Row(" <DIR>")->IsDirectoryRow());
        f.update.MirrorClick();
        EXPECT_EQ(f.Read("tgt/newer.txt"), "newer");
        EXPECT_EQ(f.Read("tgt/sub/kept.txt"), "kept");
        EXPECT_EQ(f.Read("tgt/keep.txt"), "keep");
        // The root marker is a target-only file and is deleted like any other.
        EXPECT_FALSE(f.Exists("tgt/ <DIR>"));
        // Where folders are listed, the inner one hides behind its folder's own entry: never
        // seen, so never deleted.
        EXPECT_EQ(f.Exists("tgt/sub/ <DIR>"), listDirs);

        // Second round: a source file of that name, deleted by selection, must reach the trash as
        // a file with its name and contents.
        f.tree.File("src/ <DIR>", "source marker");
        f.settings.UseAPI = false;
        f.settings.MinDele = 0;
        f.Scan();
        f.SelectOnly({" <DIR>"});
        f.deletion.DeleteSourceClick();
        unsetenv("XDG_DATA_HOME");
        EXPECT_FALSE(f.Exists("src/ <DIR>"));
        EXPECT_EQ(f.Read("src/keep.txt"), "keep");
        EXPECT_EQ(f.Read("data/Trash/files/ <DIR>"), "source marker");
        EXPECT_EQ(f.context.FailureCount, 0) << f.context.FailureTexts.join(u'\n').toStdString();
    }
}

// A source folder cannot replace a target file of the same name: the file keeps its contents and
// its 0600 mode, and an error message is shown.
TEST(DataSafety, ASourceFolderOverATargetFileLeavesTheFileAsItWas) {
    test::FileOpsFixture f;
    f.tree.File("src/x/inner.txt", "inner");
    f.tree.File("tgt/x", "a file").Chmod("tgt/x", 0600);
    f.settings.AutoScan = false;
    f.Scan();
    f.update.UpdateAllClick();
    EXPECT_EQ(f.Read("tgt/x"), "a file");
    EXPECT_EQ(f.Mode("tgt/x"), 0600u);
    ASSERT_FALSE(f.ui.messages.empty());
    EXPECT_EQ(f.ui.messages[0].caption, "Velmora error");
}

TEST(DataSafety, WhatAKilledCopyLeftIsNeverListedAndGoesWithTheNextCopy) {
    test::FileOpsFixture f;
    f.tree.File("src/a.txt", "new").Mtime("src/a.txt", kNew);
    f.tree.File("tgt/a.txt", "old").Mtime("tgt/a.txt", kOld);
    // Leftovers named ".<name>.velmora-" plus six characters; the scan lists neither these nor the
    // one inside gone.
    f.tree.File("tgt/.a.txt.velmora-Ab12Cd", "half").File("tgt/.b.txt.velmora-Ab12Cd", "other");
    f.tree.File("tgt/gone/.c.txt.velmora-Zz99Zz", "half");
    f.settings.UseAPI = true;
    f.settings.AutoScan = false;
    f.Scan();
    EXPECT_EQ(f.driver.Results.RowList.size(), 2u);  // a.txt and the folder gone
    // Copying a.txt again removes its own leftover, while b.txt's stays because b is not copied.
    // gone goes with the leftover inside it, and no leftover is carried to the source.
    f.update.MirrorClick();
    EXPECT_EQ(f.Read("tgt/a.txt"), "new");
    EXPECT_FALSE(f.Exists("tgt/.a.txt.velmora-Ab12Cd"));
    EXPECT_EQ(f.Read("tgt/.b.txt.velmora-Ab12Cd"), "other");
    EXPECT_FALSE(f.Exists("tgt/gone"));
    EXPECT_FALSE(f.Exists("src/.a.txt.velmora-Ab12Cd"));
}

// Three layouts with one root inside another; the inner root must never be handled as an item of
// the outer tree.
TEST(DataSafety, ATreeNeverHoldsTheOtherTree) {
    {
        SCOPED_TRACE("the source inside its target, mirrored");
        test::FileOpsFixture f;
        f.tree.File("tgt/src/precious.txt", "p").File("tgt/src/d/q.txt", "q");
        f.tree.File("tgt/other.txt", "o");
        f.job.Source = f.Q("tgt/src");
        f.settings.UseAPI = true;
        f.Scan();
        // The source root seen from the target is no row, so the mirror neither deletes it nor
        // copies it into itself; its files land at the target root beside it.
        EXPECT_EQ(f.Row("src/ <DIR>"), nullptr);
        f.update.MirrorClick();
        EXPECT_EQ(f.Read("tgt/src/precious.txt"), "p");
        EXPECT_EQ(f.Read("tgt/src/d/q.txt"), "q");
        EXPECT_FALSE(f.Exists("tgt/other.txt"));
        EXPECT_EQ(f.Read("tgt/precious.txt"), "p");
    }
    {
        SCOPED_TRACE("the target inside its source, updated twice");
        test::FileOpsFixture f;
        f.tree.File("src/a.txt", "a");
        f.tree.Dir("src/backup");
        // The second scan must not offer backup as a source folder to copy into itself, so no
        // backup/backup appears.
        f.job.Target = f.Q("src/backup");
        f.Scan();
        f.update.UpdateAllClick();
        f.Scan();
        f.update.UpdateAllClick();
        EXPECT_EQ(f.Read("src/backup/a.txt"), "a");
        EXPECT_FALSE(f.Exists("src/backup/backup"));
    }
    {
        SCOPED_TRACE("one pair's source inside another pair's source, mirrored");
        test::FileOpsFixture f;
        f.tree.File("a/sub/f.txt", "1").File("a/g.txt", "g");
        f.tree.File("b/sub/f.txt", "2").File("b/sub/only-b.txt", "k").File("b/stale.txt", "s");
        f.tree.Dir("c");
        // Two pairs, a to b and a/sub to c. The first pair leaves a/sub, the second pair's source,
        // alone, so b/sub keeps its files while a/sub's file reaches c.
        f.job.Source = f.Q("a") + ";" + f.Q("a/sub");
        f.job.Target = f.Q("b") + ";" + f.Q("c");
        f.settings.UseAPI = true;
        f.Scan();
        EXPECT_EQ(f.Row("1/sub/ <DIR>"), nullptr);
        EXPECT_EQ(f.Row("1/sub/only-b.txt"), nullptr);
        f.update.MirrorClick();
        EXPECT_EQ(f.Read("b/sub/f.txt"), "2");
        EXPECT_EQ(f.Read("b/sub/only-b.txt"), "k");
        EXPECT_FALSE(f.Exists("b/stale.txt"));
        EXPECT_EQ(f.Read("b/g.txt"), "g");
        EXPECT_EQ(f.Read("c/f.txt"), "1");
    }
}

// A chain of folders whose full path is longer than the system takes: the scan cannot list the
// deepest one.
void MakeDeepChain(const std::string& parent, int levels, const std::string& file) {
    // 25 names of 200 characters make a path over 5000 bytes, beyond PATH_MAX on Linux. Each level
    // is reached with openat from the previous descriptor, so no call ever sees the full path.
    const std::string name(200, 'd');
    int fd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    for (int level = 0; level < levels; ++level) {
        ASSERT_EQ(::mkdirat(fd, name.c_str(), 0755), 0);
        // The parent is closed once the child is open, so one descriptor is held at a time.
        const int child = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        ASSERT_GE(child, 0);
        fd = child;
    }
    const int out = ::openat(fd, file.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(out, 0);
    ASSERT_EQ(::write(out, "deep", 4), 4);
    ::close(out);
    ::close(fd);
}

bool DeepFileExists(const std::string& parent, int levels, const std::string& file) {
    const std::string name(200, 'd');
    int fd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY);
    // The walk stops at the first level that fails to open, and the answer is then false.
    for (int level = 0; level < levels && fd >= 0; ++level) {
        const int child = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = child;
    }
    struct stat st;
    const bool exists = fd >= 0 && ::fstatat(fd, file.c_str(), &st, 0) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    return exists;
}

// The scan records the chain's deepest folder as unreadable; the mirror must keep it and its file,
// with a notice and no failure.
TEST(DataSafety, AFolderTheScanCouldNotListKeepsItsContents) {
    test::FileOpsFixture f;
    f.tree.File("src/keep.txt", "k").Dir("tgt/top");
    MakeDeepChain(f.tree.Path("tgt/top"), 25, "deepfile");
    f.settings.UseAPI = true;
    // Made a clock tick before the scan: only the scan's view may keep them.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    f.Scan();
    ASSERT_FALSE(f.driver.Results.UnreadableFolders.isEmpty());
    f.update.MirrorClick();
    EXPECT_TRUE(DeepFileExists(f.tree.Path("tgt/top"), 25, "deepfile"));
    EXPECT_FALSE(f.context.Notices.isEmpty());
    EXPECT_EQ(f.context.FailureCount, 0) << f.context.FailureTexts.join(u'\n').toStdString();
}

TEST(DataSafetyAsUnprivileged, TheOtherSidesFolderOfAnUnreadableOneKeepsItsContents) {
    // Root reads a folder of mode 0 anyway, which would defeat the setup.
    ASSERT_NE(geteuid(), 0u) << "run this test as an unprivileged user";
    test::FileOpsFixture f;
    // src/x at mode 0 cannot be listed, so tgt/x's file is never compared, and eliminating the row
    // for x must keep it.
    f.tree.File("src/x/hidden.txt", "h").Chmod("src/x", 0);
    f.tree.File("tgt/x/unseen.txt", "never compared");
    f.settings.UseAPI = true;
    f.settings.MinDele = 0;
    f.job.IncEqual = true;
    f.Scan();
    ASSERT_NE(f.Row("x/ <DIR>"), nullptr);
    f.SelectOnly({"x/ <DIR>"});
    f.deletion.EraseTargetClick();
    // Mode restored so the tree is readable again after the command.
    f.tree.Chmod("src/x", 0755);
    EXPECT_EQ(f.Read("tgt/x/unseen.txt"), "never compared");
    EXPECT_EQ(f.context.Notices.size(), 1);
}

// Target items are sent to arc before mirroring; where that copy fails, the row's target is
// neither replaced nor deleted.
TEST(DataSafety, ARowWhoseArchiveCopyFailedIsNeitherReplacedNorDeleted) {
    test::FileOpsFixture f;
    f.tree.File("src/a.txt", "new").Mtime("src/a.txt", kNew);
    f.tree.File("tgt/a.txt", "only old version").Mtime("tgt/a.txt", kOld);
    f.tree.File("tgt/only.txt", "only copy");
    f.tree.File("tgt/fine.txt", "fine");
    // The archive refuses both: a read-only file of the same name is in the way.
    f.tree.File("arc/a.txt", "x").Chmod("arc/a.txt", 0444);
    f.tree.File("arc/only.txt", "x").Chmod("arc/only.txt", 0444);
    f.settings.AutoScan = false;
    f.settings.UseAPI = true;
    f.Scan();
    f.update.SendTo(Side::Target, f.Q("arc"), true);
    f.update.MirrorClick();
    EXPECT_EQ(f.Read("tgt/a.txt"), "only old version");
    EXPECT_EQ(f.Read("tgt/only.txt"), "only copy");
    EXPECT_FALSE(f.Exists("tgt/fine.txt"));  // archived, then mirrored away
    EXPECT_EQ(f.Read("arc/fine.txt"), "fine");
    // One failure each for a.txt and only.txt.
    EXPECT_EQ(f.context.FailureCount, 2);
}

}  // namespace
}  // namespace velmora
