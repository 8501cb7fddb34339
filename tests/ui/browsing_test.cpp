/*
 * Checks which folder browsing starts in for several flag and text combinations, and when scanning
 * and refreshing are enabled.
 */
#include "ui/browsing.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(Browsing, StartFolderTable) {
    const QString source = "/a;/b|/a/tmp";
    EXPECT_EQ(BrowseStartFolder(false, source, "/t", true, true), "/a");
    EXPECT_EQ(BrowseStartFolder(true, source, "/t", true, true), "/a");
    EXPECT_EQ(BrowseStartFolder(true, source, "/t|/t/x", true, false), "/t");
    EXPECT_EQ(BrowseStartFolder(true, "", "/t", true, true), "/t");
    EXPECT_EQ(BrowseStartFolder(false, source, "/t", false, true), "");
}

// Scanning also needs the middle text to be non-empty; refreshing needs the flag set and a nonzero
// count.
TEST(Browsing, ScanNeedsTheThreeTextsAndRefreshRows) {
    EXPECT_TRUE(ScanEnabled("/a", "*", "/b"));
    EXPECT_FALSE(ScanEnabled("/a", "", "/b"));
    EXPECT_FALSE(RefreshEnabled(true, 0));
    EXPECT_TRUE(RefreshEnabled(true, 3));
    EXPECT_FALSE(RefreshEnabled(false, 3));
}

}  // namespace
}  // namespace velmora
