#include "platform/fileio.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "hangwatch.h"
#include "temptree.h"

namespace velmora {
namespace {

TEST(FileIo, AtomicWriteReplacesTheFileKeepsItsModeAndLeavesNothingBehind) {
    test::TempTree tree;
    tree.File("settings.ini", "old").Chmod("settings.ini", 0640);
    const std::string path = tree.Path("settings.ini");
    EXPECT_EQ(WriteFileAtomically(path, "new contents"), 0);
    EXPECT_EQ(test::ReadFile(path), "new contents");
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(test::CountEntries(tree.Root()), 1);
    EXPECT_EQ(WriteFileAtomically(tree.Path("fresh.ini"), ""), 0);
    EXPECT_TRUE(FileExists(tree.Path("fresh.ini")));
    EXPECT_EQ(WriteFileAtomically(tree.Path("missing/x.ini"), "x"), ENOENT);
}

TEST(FileIo, AtomicWriteThroughALinkReplacesItsTarget) {
    test::TempTree tree;
    tree.File("real.ini", "old").Symlink("link.ini", "real.ini");
    EXPECT_EQ(WriteFileAtomically(tree.Path("link.ini"), "new"), 0);
    struct stat st;
    ASSERT_EQ(::lstat(tree.Path("link.ini").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(test::ReadFile(tree.Path("real.ini")), "new");
}

TEST(FileIo, FilesIdenticalComparesEveryByte) {
    test::TempTree tree;
    std::string big(3 * 1024 * 1024 + 7, 'x');
    tree.File("a", big).File("b", big);
    big[big.size() - 2] = 'y';
    tree.File("c", big).File("short", "xx");
    EXPECT_TRUE(FilesIdentical(tree.Path("a"), tree.Path("b")));
    EXPECT_FALSE(FilesIdentical(tree.Path("a"), tree.Path("c")));
    EXPECT_FALSE(FilesIdentical(tree.Path("a"), tree.Path("short")));
    EXPECT_FALSE(FilesIdentical(tree.Path("a"), tree.Path("missing")));
}

// A settings file may be a link to the one kept elsewhere; a FIFO in its place must not hang.
TEST(FileIo, FilesIdenticalFollowsLinksToFilesButNeverOpensAFifo) {
    test::TempTree tree;
    tree.File("kept", "[Config]").Symlink("link", "kept").File("fresh", "[Config]");
    tree.Fifo("pipe").Symlink("to-pipe", "pipe");
    EXPECT_TRUE(FilesIdentical(tree.Path("fresh"), tree.Path("link")));
    bool withFifo = true;
    bool throughLink = true;
    EXPECT_TRUE(test::FinishesWithoutBlocking(
        [&] {
            withFifo = FilesIdentical(tree.Path("pipe"), tree.Path("pipe"));
            throughLink = FilesIdentical(tree.Path("fresh"), tree.Path("to-pipe"));
        },
        {tree.Path("pipe")}));
    EXPECT_FALSE(withFifo);
    EXPECT_FALSE(throughLink);
}

TEST(FileIo, TemporaryFilesAreUniqueAndInTheTemporaryFolder) {
    test::TempTree tree;
    setenv("TMPDIR", tree.Root().c_str(), 1);
    const std::string first = MakeTemporaryFile("velmora-", ".vmp");
    const std::string second = MakeTemporaryFile("velmora-", ".vmp");
    unsetenv("TMPDIR");
    EXPECT_NE(first, second);
    EXPECT_EQ(first.rfind(tree.Root() + "/velmora-", 0), 0u);
    EXPECT_EQ(first.substr(first.size() - 4), ".vmp");
    EXPECT_TRUE(RemoveFile(first));
    EXPECT_TRUE(RemoveFile(second));
}

TEST(FileIoAsUnprivileged, FailedWriteKeepsTheOldFileWhole) {
    ASSERT_NE(geteuid(), 0u) << "run this test as an unprivileged user";
    test::TempTree tree;
    tree.File("locked/settings.ini", "precious").Chmod("locked", 0555);
    EXPECT_EQ(WriteFileAtomically(tree.Path("locked/settings.ini"), "replacement"), EACCES);
    EXPECT_EQ(test::ReadFile(tree.Path("locked/settings.ini")), "precious");
    EXPECT_EQ(test::CountEntries(tree.Path("locked")), 1);
}

}  // namespace
}  // namespace velmora
