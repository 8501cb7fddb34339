#include "fileops/fileprimitives.h"

#include <dirent.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "fileopsfixture.h"
#include "platform/filecopy.h"
#include "platform/remote/itemsides.h"
#include "platform/treefolder.h"
#include "testprograms.h"

namespace velmora {
namespace {

TEST(FilePrimitives, CopyItemMakesMissingFoldersAndKeepsTimeAndMode) {
    test::FileOpsFixture f;
    f.tree.File("src/a.txt", "hello")
        .Chmod("src/a.txt", 0640)
        .Mtime("src/a.txt", 1700000000, 123456789);
    // None of the folders x/y/z exist yet, so CopyItem must make all three before it writes a.txt.
    EXPECT_EQ(f.primitives.CopyItem(f.At("src/a.txt"), f.At("tgt/x/y/z/a.txt"), false, {}, {}),
              CopyItemResult::Done);
    EXPECT_EQ(f.Read("tgt/x/y/z/a.txt"), "hello");
    // Worked value: 1700000000 s and 123456789 ns give 1700000000123456789 ns, so the time must be
    // kept to the nanosecond, not only the second.
    EXPECT_EQ(f.MtimeNs("tgt/x/y/z/a.txt"), 1700000000LL * 1000000000 + 123456789);
    EXPECT_EQ(f.Mode("tgt/x/y/z/a.txt"), 0640u);
    EXPECT_EQ(test::CountEntries(f.tree.Path("tgt/x/y/z")), 1);  // no temporary file stays
    EXPECT_TRUE(f.ui.messages.empty());
}

TEST(FilePrimitives, LinksAreCopiedAsLinksAndDirectoryRowsCopyTheMode) {
    test::FileOpsFixture f;
    f.tree.Symlink("src/link", "/etc/hostname").Dir("src/d", 0710);
    EXPECT_EQ(f.primitives.CopyItem(f.At("src/link"), f.At("tgt/link"), false, {}, {}),
              CopyItemResult::Done);
    // Zero-filled and read with one byte less than its size, so the text is always terminated for
    // EXPECT_STREQ.
    char target[64] = {};
    ASSERT_GT(::readlink(f.tree.Path("tgt/link").c_str(), target, sizeof target - 1), 0);
    EXPECT_STREQ(target, "/etc/hostname");
    // The directory row is copied between BeginCommand and EndCommand, and its mode is only
    // checked once EndCommand has run.
    f.primitives.BeginCommand();
    EXPECT_EQ(f.primitives.CopyItem(f.At("src/d"), f.At("tgt/d"), true, {}, {}),
              CopyItemResult::Done);
    f.primitives.EndCommand();
    EXPECT_EQ(f.Mode("tgt/d"), 0710u);
}

TEST(FilePrimitives, AFolderThatCannotBeMadeStopsTheCommandWithTheReason) {
    test::FileOpsFixture f;
    f.tree.File("src/a.txt").File("tgt/blocker");
    EXPECT_EQ(
        f.primitives.CopyItem(f.At("src/a.txt"), f.At("tgt/blocker/sub/a.txt"), false, {}, {}),
        CopyItemResult::CommandStopped);
    EXPECT_TRUE(f.context.OperationCancelled);
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].caption, "Velmora error");
    // The text names the folder that was wanted, then the path that failed with its error text:
    // ENOTDIR, because the plain file blocker stands in the way.
    EXPECT_EQ(f.ui.messages[0].text, "Could not create\n" + f.Q("tgt/blocker/sub") + "\n" +
                                         f.Q("tgt/blocker") + ": Not a directory");
    EXPECT_EQ(f.ui.messages[0].icon, MessageIcon::Warning);
}

TEST(FilePrimitives, ReadOnlyDestinationNeedsDelRead) {
    test::FileOpsFixture f;
    f.settings.UseAPI = true;
    f.settings.ShowScr = true;
    f.tree.File("src/a.txt", "new").Chmod("src/a.txt", 0444);
    f.tree.File("tgt/a.txt", "old").Chmod("tgt/a.txt", 0444);
    // With UseAPI and ShowScr the failure is reported in a message box; the read-only destination
    // keeps its old bytes and nothing is counted as copied.
    EXPECT_EQ(f.primitives.CopyItem(f.At("src/a.txt"), f.At("tgt/a.txt"), false, {}, {}),
              CopyItemResult::Failed);
    EXPECT_EQ(f.Read("tgt/a.txt"), "old");
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].caption, "Error copying a file");
    EXPECT_EQ(f.ui.messages[0].text, f.Q("tgt/a.txt") + ": Permission denied");
    EXPECT_EQ(f.context.Log.CopiedCount, 0);

    // DelRead lets the copy overwrite the read-only file, and the source's 0444 mode is then
    // applied to the result.
    f.settings.DelRead = true;
    EXPECT_EQ(f.primitives.CopyItem(f.At("src/a.txt"), f.At("tgt/a.txt"), false, {}, {}),
              CopyItemResult::Done);
    EXPECT_EQ(f.Read("tgt/a.txt"), "new");
    EXPECT_EQ(f.Mode("tgt/a.txt"), 0444u);  // read-only again, like the source
    EXPECT_EQ(f.context.Log.CopiedCount, 1);
}

TEST(FilePrimitives, CopiesFromAnOpticalDiscLoseReadOnly) {
    test::FileOpsFixture f;
    f.tree.File("src/a.txt", "x").Chmod("src/a.txt", 0444);
    f.driver.Results.SourceOnCdRom = true;
    EXPECT_EQ(f.primitives.CopyItem(f.At("src/a.txt"), f.At("tgt/a.txt"), false, {}, {}),
              CopyItemResult::Done);
    // A 0444 source marked as being on an optical disc gives 0644: the owner gets write permission
    // back.
    EXPECT_EQ(f.Mode("tgt/a.txt"), 0644u);
}

TEST(FilePrimitives, CancelLeavesTheOldDestinationAndNoTemporaryFile) {
    test::FileOpsFixture f;
    f.tree.SizedFile("src/big", 64 << 20).File("tgt/big", "old contents");
    // Cancelled after the first chunk: nothing of the new copy may be left.
    int calls = 0;
    // Calls CopyFileAt directly on the two opened folders, bypassing CopyItem.
    const TreeFolder from = OpenTreeFolder(f.tree.Root(), "src", false);
    const TreeFolder to = OpenTreeFolder(f.tree.Root(), "tgt", false);
    CopyChecks checks;
    // The check returns true on the first call (calls becomes 1) and false on the second (calls
    // becomes 2), which cancels the copy. calls staying at 2 shows no further progress call
    // follows the refusal.
    checks.progress = [&](int64_t, int64_t) { return ++calls < 2; };
    const CopyResult result = CopyFileAt(from.handle.Get(), "big", to.handle.Get(), "big", checks);
    EXPECT_EQ(result.failure, CopyFailure::System);
    EXPECT_EQ(result.error, ECANCELED);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(f.Read("tgt/big"), "old contents");
    // A single entry in tgt means the partial copy was not left behind under any other name.
    EXPECT_EQ(test::CountEntries(f.tree.Path("tgt")), 1);
    // The command's Cancel: the copy is reported like any failed copy.
    f.settings.UseAPI = true;
    f.settings.ShowScr = true;
    // With the cancel flag already set, CopyItem fails the item and reports ECANCELED's text like
    // any other copy error.
    f.context.OperationCancelled = true;
    EXPECT_EQ(f.primitives.CopyItem(f.At("src/big"), f.At("tgt/big"), false, {}, {}),
              CopyItemResult::Failed);
    EXPECT_EQ(f.Read("tgt/big"), "old contents");
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, f.Q("tgt/big") + ": Operation canceled");
}

TEST(FilePrimitives, PauseHoldsUntilContinueOrCancel) {
    test::FileOpsFixture f;
    f.context.Progress.TogglePause();
    EXPECT_TRUE(f.context.Progress.Paused);
    std::atomic<bool> waited{false};
    std::thread worker([&] {
        f.primitives.WaitWhilePaused();
        waited = true;
    });
    // The 50 ms wait only shows the worker was still blocked at that moment; it cannot prove the
    // worker would wait for ever.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(waited);
    // Cancel is pointed at OperationCancelled first. Cancelling then releases the waiting worker,
    // sets that flag and ends the pause.
    f.context.Progress.SetCancelTarget(&f.context.OperationCancelled);
    f.context.Progress.Cancel();
    worker.join();
    EXPECT_TRUE(waited);
    EXPECT_TRUE(f.context.OperationCancelled);
    EXPECT_FALSE(f.context.Progress.Paused);
}

// The fixture's "tgt" as a folder of this machine and as one reached through the agent.
struct TargetFolder {
    const char* where;
    QString root;
};

std::vector<TargetFolder> TargetFolders(const test::FileOpsFixture& f) {
    const QString root = DecodeName(f.tree.Root());
    return {{"here", root}, {"through the agent", QStringLiteral("ssh://testhost") + root}};
}

remote::RemoteTransport TestTransport() {
    // The shell program's path goes in double quotes, paired with the agent program's path.
    return {u'"' + QString::fromStdString(remote::test::TestProgram("fake-ssh.sh")) + u'"',
            QString::fromStdString(remote::test::TestProgram("velmo-agent"))};
}

TEST(FilePrimitives, RemoveTreeRemovesLinksNotWhatTheyPointTo) {
    test::FileOpsFixture f;
    for (const TargetFolder& target : TargetFolders(f)) {
        SCOPED_TRACE(target.where);
        // The files are made again on each pass because the previous pass removed tgt/dir; the
        // hidden file checks that names starting with a dot are removed too.
        f.tree.File("outside/keep.txt").File("tgt/dir/.hidden").File("tgt/dir/sub/file");
        f.tree.Symlink("tgt/dir/to-outside", f.tree.Path("outside"));
        remote::ItemSides sides;
        sides.Reset(TestTransport());
        const FolderOpening parent = sides.OpenFolder(target.root, QStringLiteral("tgt"), false);
        ASSERT_TRUE(parent.IsOpen()) << parent.failedPath.toStdString();
        EXPECT_TRUE(parent.folder->RemoveTree("dir", false, {}).Removed());
        EXPECT_FALSE(f.Exists("tgt/dir"));
        EXPECT_TRUE(f.Exists("outside/keep.txt"));
    }
}

TEST(FilePrimitives, AFolderRemovedThroughASideIsMadeAgainWhenOpenedToCreate) {
    test::FileOpsFixture f;
    for (const TargetFolder& target : TargetFolders(f)) {
        SCOPED_TRACE(target.where);
        f.tree.File("tgt/dir/sub/file");
        remote::ItemSides sides;
        sides.Reset(TestTransport());
        // Opening tgt/dir/sub first means this side has already opened that path once before the
        // tree is removed beneath it.
        ASSERT_TRUE(sides.OpenFolder(target.root, QStringLiteral("tgt/dir/sub"), true).IsOpen());
        const FolderOpening parent = sides.OpenFolder(target.root, QStringLiteral("tgt"), false);
        ASSERT_TRUE(parent.IsOpen()) << parent.failedPath.toStdString();
        ASSERT_TRUE(parent.folder->RemoveTree("dir", false, {}).Removed());
        // Opening it again with the third argument true must make the removed folders anew rather
        // than fail on the path opened earlier.
        const FolderOpening again =
            sides.OpenFolder(target.root, QStringLiteral("tgt/dir/sub"), true);
        ASSERT_TRUE(again.IsOpen()) << again.failedPath.toStdString();
        EXPECT_TRUE(f.Exists("tgt/dir/sub"));
    }
}

TEST(FilePrimitives, ADestinationChangedAfterItWasLookedAtIsNotReplaced) {
    test::FileOpsFixture f;
    for (const TargetFolder& target : TargetFolders(f)) {
        SCOPED_TRACE(target.where);
        f.tree.File("src/a.txt", "new").File("tgt/a.txt", "old");
        remote::ItemSides sides;
        sides.Reset(TestTransport());
        const FolderOpening from =
            sides.OpenFolder(DecodeName(f.tree.Root()), QStringLiteral("src"), false);
        const FolderOpening to = sides.OpenFolder(target.root, QStringLiteral("tgt"), false);
        ASSERT_TRUE(from.IsOpen() && to.IsOpen());
        ReaderOpening reader = from.folder->OpenReader("a.txt");
        ASSERT_TRUE(reader.IsReadable());
        // This status is what the destination check below compares against.
        const ItemStatus seen = to.folder->Stat("a.txt");
        ASSERT_EQ(seen.kind, ItemKind::File);
        // Someone else's edit between the look and the write.
        f.tree.File("tgt/a.txt", "someone else's edit");
        CopyChecks checks;
        // The write goes ahead only if size and time still match what was seen. The edit is 19
        // bytes against the earlier 3, so the check refuses even if the new time falls on the old
        // one.
        checks.destination = [&](const ItemStatus& now) {
            return now.size == seen.size && now.mtime == seen.mtime;
        };
        const CopyResult result = to.folder->Write("a.txt", *reader.reader, checks);
        EXPECT_EQ(result.failure, CopyFailure::DestinationRefused);
        EXPECT_EQ(test::ReadFile(f.tree.Path("tgt/a.txt")), "someone else's edit");
    }
}

TEST(FilePrimitives, ReadOnlyFilesKeepTheirFolderUnlessDelRead) {
    test::FileOpsFixture f;
    for (const TargetFolder& target : TargetFolders(f)) {
        SCOPED_TRACE(target.where);
        f.tree.File("tgt/dir/locked").Chmod("tgt/dir/locked", 0444);
        remote::ItemSides sides;
        sides.Reset(TestTransport());
        const FolderOpening parent = sides.OpenFolder(target.root, QStringLiteral("tgt"), false);
        ASSERT_TRUE(parent.IsOpen()) << parent.failedPath.toStdString();
        // Unlinking a file depends only on its folder's permissions, so this EACCES comes from
        // RemoveTree refusing the read-only file while its second argument is false.
        const TreeRemoval refused = parent.folder->RemoveTree("dir", false, {});
        EXPECT_EQ(refused.error, EACCES);
        // failedPath is the full path of the file that stopped the removal, under whichever root
        // was used.
        EXPECT_EQ(DecodeName(refused.failedPath), target.root + QStringLiteral("/tgt/dir/locked"));
        EXPECT_TRUE(f.Exists("tgt/dir/locked"));
        EXPECT_TRUE(parent.folder->RemoveTree("dir", true, {}).Removed());
        EXPECT_FALSE(f.Exists("tgt/dir"));
    }
}

TEST(FilePrimitives, DeleteToTheTrashKeepsTheOriginalPath) {
    test::FileOpsFixture f;
    // With XDG_DATA_HOME in the tree, the trash is data/Trash there.
    setenv("XDG_DATA_HOME", f.tree.Path("data").c_str(), 1);
    f.tree.File("tgt/a b.txt", "x").File("tgt/folder/inner");
    f.primitives.DeleteFileItem(true, f.At("tgt/a b.txt"), {});
    f.primitives.DeleteDirItem(true, f.At("tgt/folder"), false, {}, true);
    unsetenv("XDG_DATA_HOME");
    EXPECT_FALSE(f.Exists("tgt/a b.txt"));
    EXPECT_EQ(f.Read("data/Trash/files/a b.txt"), "x");
    EXPECT_TRUE(f.Exists("data/Trash/files/folder/inner"));
    const std::string info = f.Read("data/Trash/info/a b.txt.trashinfo");
    // rfind from position 0 checks for a prefix. The Path value is percent-encoded, so the space
    // becomes %20, and the DeletionDate value that follows changes from run to run.
    EXPECT_EQ(
        info.rfind("[Trash Info]\nPath=" + f.tree.Path("tgt") + "/a%20b.txt\nDeletionDate=", 0),
        0u);
    EXPECT_TRUE(f.ui.messages.empty());
}

TEST(FilePrimitives, DirectDeletionIsPermanentAndAsksForFoldersOnlyWithShowScr) {
    test::FileOpsFixture f;
    f.settings.UseAPI = true;
    f.tree.File("tgt/a.txt").File("tgt/d/x");
    // UseAPI deletes directly, so the file is gone for good and counted once; the second call on
    // the missing file changes nothing and counts nothing.
    f.primitives.DeleteFileItem(true, f.At("tgt/a.txt"), {});
    f.primitives.DeleteFileItem(true, f.At("tgt/a.txt"), {});  // gone already: nothing happens
    EXPECT_FALSE(f.Exists("tgt/a.txt"));
    EXPECT_EQ(f.context.Log.DeletedCount, 1);
    // ShowScr brings a question before a folder is deleted; No keeps it with its contents.
    f.settings.ShowScr = true;
    f.ui.answers = {ButtonNo};
    f.primitives.DeleteDirItem(true, f.At("tgt/d"), true, {}, true);
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, "OK to delete the following directory:\n" + f.Q("tgt/d"));
    EXPECT_TRUE(f.Exists("tgt/d/x"));
    f.settings.ShowScr = false;
    // Without ShowScr the folder and its contents go without a question, which brings DeletedCount
    // to 2.
    f.primitives.DeleteDirItem(true, f.At("tgt/d"), true, {}, true);
    EXPECT_FALSE(f.Exists("tgt/d"));
    EXPECT_EQ(f.context.Log.DeletedCount, 2);
}

}  // namespace
}  // namespace velmora
