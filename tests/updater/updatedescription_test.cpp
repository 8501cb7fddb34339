/*
 * Reads an update description file into its installer, portable and last values, and decides from
 * them whether it offers a version newer than the one running.
 */
#include "updater/updatedescription.h"

#include <gtest/gtest.h>

#include "temptree.h"

namespace velmora {
namespace {

// Against own version 3.50, only a [Version] section with all three keys and a larger last version
// counts as newer. CRLF and LF line ends read alike, and an HTML error page reads as nothing.
TEST(UpdateDescription, ReadsTheVersionSectionAndDecidesNewer) {
    const struct {
        const char* why;
        const char* file;
        bool newer;
    } cases[] = {
        {"all three, later",
         "[Version]\r\ninstaller=https://a/s.exe\r\nportable=https://a/p.zip\r\n"
         "last=3.51\r\n",
         true},
        {"plain line ends",
         "[Version]\ninstaller=https://a/s.exe\nportable=https://a/p.zip\n"
         "last=3.51\n",
         true},
        {"3.6 is 3006", "[Version]\ninstaller=https://a/s\nportable=https://a/p\nlast=3.6\n",
         false},
        {"no portable", "[Version]\ninstaller=https://a/s\nlast=9.9\n", false},
        {"no installer", "[Version]\nportable=https://a/p\nlast=9.9\n", false},
        {"no last", "[Version]\ninstaller=https://a/s\nportable=https://a/p\n", false},
        {"other section", "[Other]\ninstaller=https://a/s\nportable=https://a/p\nlast=9.9\n",
         false},
        {"an error page", "<html><body>Not Found</body></html>", false},
    };
    for (const auto& c : cases) {
        // A fresh tree for each case keeps files from one case out of the next.
        test::TempTree tree;
        tree.File("VelmoUpdates.txt", c.file);
        const UpdateDescription read =
            ReadUpdateDescription(QString::fromStdString(tree.Path("VelmoUpdates.txt")));
        // 3.51 gives 3051 against 3050, while 3.6 gives 3006 and is older.
        EXPECT_EQ(OffersNewer(read, QStringLiteral("3.50")), c.newer) << c.why;
    }
}

TEST(UpdateDescription, MissingFileAndKeysReadAsEmpty) {
    test::TempTree tree;
    const UpdateDescription none =
        ReadUpdateDescription(QString::fromStdString(tree.Path("absent.txt")));
    // A missing file yields all three fields empty, and an absent key reads as an empty string.
    EXPECT_TRUE(none.Installer.isEmpty() && none.Portable.isEmpty() && none.Last.isEmpty());
    tree.File("d.txt", "[Version]\r\ninstaller=https://a/s.exe\r\nlast=3.51\r\n");
    const UpdateDescription some =
        ReadUpdateDescription(QString::fromStdString(tree.Path("d.txt")));
    EXPECT_EQ(some.Installer, "https://a/s.exe");
    EXPECT_EQ(some.Portable, "");
    EXPECT_EQ(some.Last, "3.51");
}

TEST(UpdateDescription, TheVersionsLine) {
    EXPECT_EQ(VersionsLine("3.50", "3.51"), "You have version 3.50. Last version is 3.51.");
}

}  // namespace
}  // namespace velmora
