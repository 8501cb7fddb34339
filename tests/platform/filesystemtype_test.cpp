/*
 * Checks that FileSystemType names the mount type of a path, answers for a path not yet made with
 * the type of its nearest existing ancestor, and gives an empty string for an empty path.
 */
#include "platform/filesystemtype.h"

#include <gtest/gtest.h>

#include "temptree.h"

namespace velmora {
namespace {

TEST(FileSystemType, NamesTheMountOfThePathOrOfItsNearestExistingAncestor) {
    EXPECT_EQ(FileSystemType("/proc/self"), "proc");
    test::TempTree tree;
    const std::string own = FileSystemType(tree.Root());
    EXPECT_FALSE(own.empty());
    EXPECT_EQ(FileSystemType(tree.Path("not/yet/there")), own);
    EXPECT_EQ(FileSystemType(""), "");
}

}  // namespace
}  // namespace velmora
