#include "ui/pathpair.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

int Chars(const QString& text) {
    return static_cast<int>(text.size());
}

TEST(PathPair, SharedFoldersGoFirstAndTheDistinctEndsStay) {
    struct Case {
        const char* from;
        const char* to;
        int width;
        const char* shownFrom;
        const char* shownTo;
    };
    const Case cases[] = {
        // Both fit: shown whole.
        {"/a/b", "/c/d", 10, "/a/b", "/c/d"},
        // Different roots, shared tail: the tail goes, the distinct heads stay.
        {"/home/me/src/proj/sub/deep", "/mnt/backup/proj/sub/deep", 22, "/home/me/src/.../deep",
         "/mnt/backup/.../deep"},
        // Narrower: the folders after the first distinct one go too.
        {"/home/me/src/proj/sub/deep", "/mnt/backup/proj/sub/deep", 16, "/home/.../deep",
         "/mnt/.../deep"},
        // A distinct middle: the shared head goes first, then the shared folders before the name.
        {"/data/projects/alpha/build/out", "/data/projects/beta/build/out", 20,
         "/.../alpha/build/out", "/.../beta/build/out"},
        {"/data/projects/alpha/build/out", "/data/projects/beta/build/out", 18,
         "/.../alpha/.../out", "/.../beta/.../out"},
        // One of them fits whole, the other is shortened.
        {"/x/file", "/very/long/folder/name/file", 14, "/x/file", "/very/.../file"},
        // The same path twice: shortened from the left like SetPathLabel.
        {"/alpha/beta/gamma/file.txt", "/alpha/beta/gamma/file.txt", 20, "/.../gamma/file.txt",
         "/.../gamma/file.txt"},
        // Nothing more to remove: characters from the middle.
        {"/averyveryverylongname", "/anotherveryverylongname", 12, "/ave...gname", "/ano...gname"},
        // Empty stays empty (a window without a second path).
        {"", "", 5, "", ""},
    };
    for (const Case& c : cases) {
        const ShortPair shown = ShortenPair(c.from, c.to, c.width, Chars);
        EXPECT_EQ(shown.from, c.shownFrom) << c.from << " | " << c.to << " @" << c.width;
        EXPECT_EQ(shown.to, c.shownTo) << c.from << " | " << c.to << " @" << c.width;
        EXPECT_LE(Chars(shown.from), c.width) << c.from;
        EXPECT_LE(Chars(shown.to), c.width) << c.to;
    }
}

}  // namespace
}  // namespace velmora
