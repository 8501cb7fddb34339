/*
 * Checks CopyFileAt, which copies a file by name from one open folder to another and reports a
 * CopyResult with a failure kind, an error number and where it failed. A copy is retried or
 * refused when the source grows while it is read. A FIFO in the source's place is refused rather
 * than opened, set-id bits are kept according to owner and group, and a CopyChecks source callback
 * can refuse what it finds.
 */
#include "platform/filecopy.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include <gtest/gtest.h>

#include "platform/treefolder.h"
#include "temptree.h"

namespace velmora {
namespace {

// Opens the tree's "src" and "tgt" folders; Copy copies the same name from one to the other
// through their handles.
struct Folders {
    explicit Folders(const test::TempTree& tree)
        : from(OpenTreeFolder(tree.Root(), "src", false)),
          to(OpenTreeFolder(tree.Root(), "tgt", false)) {}
    CopyResult Copy(const std::string& name, const CopyChecks& checks = {}) const {
        return CopyFileAt(from.handle.Get(), name, to.handle.Get(), name, checks);
    }
    TreeFolder from;
    TreeFolder to;
};

void Append(const std::string& path, const char* text) {
    FILE* file = std::fopen(path.c_str(), "a");
    ASSERT_NE(file, nullptr);
    std::fputs(text, file);
    std::fclose(file);
}

// The progress callback appends to the source during the first `appends` calls. Growing once makes
// the copy start again and take "start+more"; growing during both attempts gives
// ChangedWhileCopying and leaves the old target.
TEST(FileCopy, ASourceThatChangesWhileCopiedIsCopiedAgainOrRefused) {
    struct Case {
        const char* name;
        int appends;  // how many attempts see the source grow
        CopyFailure failure;
        const char* target;
    };
    const Case cases[] = {
        {"changes once: the second attempt copies what is there then", 1, CopyFailure::None,
         "start+more"},
        {"changes during both attempts: refused, the old target stays", 2,
         CopyFailure::ChangedWhileCopying, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempTree tree;
        tree.File("src/log", "start").File("tgt/log", "old");
        const Folders folders(tree);
        int calls = 0;
        CopyChecks checks;
        checks.progress = [&](int64_t, int64_t) {
            if (calls++ < c.appends) {
                Append(tree.Path("src/log"), "+more");
            }
            return true;
        };
        const CopyResult result = folders.Copy("log", checks);
        EXPECT_EQ(result.failure, c.failure);
        EXPECT_EQ(test::ReadFile(tree.Path("tgt/log")), c.target);
        // Only the target's own file is left in "tgt", so the partial copy was removed in both
        // cases.
        EXPECT_EQ(test::CountEntries(tree.Path("tgt")), 1);  // no temporary file stays
    }
}

// A FIFO is refused with EINVAL, marked at the source, and nothing is made in "tgt"; opening a
// FIFO to read could wait for a writer.
TEST(FileCopy, AFifoInTheSourcesPlaceIsRefusedWithoutWaiting) {
    test::TempTree tree;
    tree.Fifo("src/pipe").Dir("tgt");
    const Folders folders(tree);
    const CopyResult result = folders.Copy("pipe");
    EXPECT_EQ(result.failure, CopyFailure::System);
    EXPECT_EQ(result.error, EINVAL);
    EXPECT_TRUE(result.atSource);
    EXPECT_EQ(test::CountEntries(tree.Path("tgt")), 0);
}

// The copy is made as user 0, group 0. In these cases set-user-id survives only when the source
// belongs to user 0, and set-group-id only when its group is 0.
TEST(FileCopy, SetUserAndGroupIdStayOnlyWithTheirOwnerAndGroup) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "giving a file to another owner needs root";
    }
    struct Case {
        const char* name;
        uid_t owner;
        gid_t group;
        mode_t copied;
    };
    const Case cases[] = {
        {"ours", 0, 0, 06755},
        {"another owner's", 65534, 65534, 0755},
        {"ours, another group's", 0, 65534, 04755},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempTree tree;
        tree.File("src/program", "x").Dir("tgt");
        ASSERT_EQ(::chown(tree.Path("src/program").c_str(), c.owner, c.group), 0);
        tree.Chmod("src/program", 06755);  // after chown, which clears the bits
        const Folders folders(tree);
        ASSERT_TRUE(folders.Copy("program").Succeeded());
        struct stat st;
        ASSERT_EQ(::stat(tree.Path("tgt/program").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.copied);
    }
}

// The source callback sees what is at the source now; refusing a FIFO gives SourceRefused and the
// target stays "old".
TEST(FileCopy, SomethingElseInTheSourcesPlaceIsAChange) {
    test::TempTree tree;
    tree.Fifo("src/a").File("tgt/a", "old");
    const Folders folders(tree);
    CopyChecks checks;
    checks.source = [](const ItemStatus& now) { return now.kind == ItemKind::File; };
    EXPECT_EQ(folders.Copy("a", checks).failure, CopyFailure::SourceRefused);
    EXPECT_EQ(test::ReadFile(tree.Path("tgt/a")), "old");
}

}  // namespace
}  // namespace velmora
