/*
 * Checks DirectoryReader, which lists a folder's entries one at a time with their kind, size,
 * modification time and mode. It reports a failure to open apart from a failure while reading, and
 * it takes names as raw bytes. ProbeDirectory and IsExistingDirectory are checked on the same
 * folders.
 */
#include "platform/dirlisting.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <map>

#include "temptree.h"

namespace velmora {
namespace {

// Collects every entry by name. The error reported is the open error when opening failed, and
// otherwise the error met while reading.
std::map<std::string, DirEntry> ListAll(const std::string& path, int* error = nullptr) {
    std::map<std::string, DirEntry> entries;
    DirectoryReader reader(path);
    DirEntry entry;
    while (reader.Next(entry)) {
        // Next fills the same entry each time, so a copy is stored for every name.
        DirEntry copy = entry;
        entries[std::string(entry.name)] = copy;
    }
    if (error != nullptr) {
        *error = reader.OpenError() != 0 ? reader.OpenError() : reader.Error();
    }
    return entries;
}

// Links are reported as links, never as what they point to: "to-sub" has size 3, the length of its
// target text "sub", and the dangling link is listed like any other. A FIFO is Other.
TEST(DirectoryReader, ReportsKindsTimesSizesAndModesWithoutFollowingLinks) {
    test::TempTree tree;
    tree.File("file.txt", "12345").Mtime("file.txt", 1700000000, 123456789);
    tree.Chmod("file.txt", 0640);
    tree.Dir("sub", 0750);
    tree.Symlink("to-sub", "sub").Symlink("dangling", "nowhere").Fifo("pipe");
    int error = -1;
    const auto entries = ListAll(tree.Root(), &error);
    EXPECT_EQ(error, 0);
    ASSERT_EQ(entries.size(), 5u);  // "." and ".." are left out
    const DirEntry& file = entries.at("file.txt");
    EXPECT_EQ(file.kind, EntryKind::File);
    EXPECT_EQ(file.size, 5);
    EXPECT_EQ(file.mtime, (FileTime{1700000000, 123456789}));
    EXPECT_EQ(file.mode & 07777, 0640u);
    EXPECT_EQ(entries.at("sub").kind, EntryKind::Directory);
    EXPECT_EQ(entries.at("to-sub").kind, EntryKind::Symlink);
    EXPECT_EQ(entries.at("to-sub").size, 3);  // the link's own size: "sub"
    EXPECT_EQ(entries.at("dangling").kind, EntryKind::Symlink);
    EXPECT_EQ(entries.at("pipe").kind, EntryKind::Other);
}

TEST(DirectoryReader, MissingFolderGivesItsErrorAndNoEntries) {
    test::TempTree tree;
    int error = 0;
    EXPECT_TRUE(ListAll(tree.Path("missing"), &error).empty());
    EXPECT_EQ(error, ENOENT);
    EXPECT_EQ(ProbeDirectory(tree.Path("missing")), ENOENT);
    EXPECT_EQ(ProbeDirectory(tree.Root()), 0);
    EXPECT_TRUE(IsExistingDirectory(tree.Root()));
    EXPECT_FALSE(IsExistingDirectory(tree.Path("missing")));
}

// By default a link to a folder is listed through, giving the one file in "real". With false the
// open fails with ENOTDIR or ELOOP.
TEST(DirectoryReader, ALinkIsFollowedOnlyWhenAllowed) {
    test::TempTree tree;
    tree.File("real/x").Symlink("link", "real");
    EXPECT_EQ(ListAll(tree.Path("link")).size(), 1u);
    DirectoryReader guarded(tree.Path("link"), false);
    EXPECT_TRUE(guarded.OpenError() == ENOTDIR || guarded.OpenError() == ELOOP)
        << guarded.OpenError();
}

// A name that is not valid UTF-8 comes back byte for byte.
TEST(DirectoryReader, NamesAreBytes) {
    test::TempTree tree;
    tree.File("bad-\xff-name");
    const auto entries = ListAll(tree.Root());
    EXPECT_EQ(entries.count("bad-\xff-name"), 1u);
}

// Root is not stopped by permissions, so these cases hold only for another user.
TEST(DirectoryReaderAsUnprivileged, FolderWithoutPermissionsReportsTheError) {
    ASSERT_NE(geteuid(), 0u) << "run this test as an unprivileged user";
    test::TempTree tree;
    // Mode 0 forbids opening "locked"; 0444 allows reading names in "list-only" but not looking up
    // the entries in it.
    tree.File("locked/inside.txt").Chmod("locked", 0);
    tree.File("list-only/inside.txt").Chmod("list-only", 0444);
    int error = 0;
    EXPECT_TRUE(ListAll(tree.Path("locked"), &error).empty());
    EXPECT_EQ(error, EACCES);
    // Names can be read but not their status: the listing fails rather than guess.
    ListAll(tree.Path("list-only"), &error);
    EXPECT_EQ(error, EACCES);
}

}  // namespace
}  // namespace velmora
