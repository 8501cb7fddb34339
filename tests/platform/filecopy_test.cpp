#include "platform/filecopy.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include <gtest/gtest.h>

#include "platform/treefolder.h"
#include "temptree.h"

namespace velmora {
namespace {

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
        EXPECT_EQ(test::CountEntries(tree.Path("tgt")), 1);  // no temporary file stays
    }
}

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

TEST(FileCopy, SetUserAndGroupIdStayOnlyWhenTheOwnerStays) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "giving a file to another owner needs root";
    }
    test::TempTree tree;
    tree.File("src/ours", "x").File("src/theirs", "y").Dir("tgt");
    tree.Chmod("src/ours", 06755).Chmod("src/theirs", 06755);
    ASSERT_EQ(::chown(tree.Path("src/theirs").c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(tree.Path("src/theirs").c_str(), 06755), 0);  // chown cleared the bits
    const Folders folders(tree);
    ASSERT_TRUE(folders.Copy("ours").Succeeded());
    ASSERT_TRUE(folders.Copy("theirs").Succeeded());
    struct stat st;
    ASSERT_EQ(::stat(tree.Path("tgt/ours").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 06755u);
    ASSERT_EQ(::stat(tree.Path("tgt/theirs").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u);
}

}  // namespace
}  // namespace velmora
