// The folders that Open directories opens.

#include "shell/directorylist.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(DirectoryList, SortedWithoutCaseAndOnlyIdenticalPathsMerged) {
    const QStringList wanted = {"/t/zeta", "/s/b",    "/s/Alpha", "/s/b",
                                "/s/B",    "/t/zeta", "/s/alpha"};
    // Sorting ignores case but merging does not. "/s/b" and "/s/B" both stay, while the repeated
    // "/s/b" and "/t/zeta" are dropped; an empty list stays empty.
    EXPECT_EQ(SortedDirectories(wanted),
              QStringList({"/s/Alpha", "/s/alpha", "/s/B", "/s/b", "/t/zeta"}));
    EXPECT_EQ(SortedDirectories({}), QStringList());
}

}  // namespace
}  // namespace velmora
