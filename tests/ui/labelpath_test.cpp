/*
 * Checks how SetPathLabel shortens a path to fit a width. The width function counts characters, so
 * each expected width is simply a length.
 */
#include "ui/labelpath.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(PathLabel, LeadingFoldersGiveWayOneAtATime) {
    const auto width = [](const QString& text) { return static_cast<int>(text.size()); };
    const QString path = "/alpha/beta/gamma/file.txt";
    EXPECT_EQ(SetPathLabel(path, 100, width), path);
    // The full path is 26 characters, and dropping "alpha" gives exactly 24.
    EXPECT_EQ(SetPathLabel(path, 24, width), "/.../beta/gamma/file.txt");
    EXPECT_EQ(SetPathLabel(path, 19, width), "/.../gamma/file.txt");
    EXPECT_EQ(SetPathLabel(path, 13, width), "/.../file.txt");
    // When even "/.../file.txt" (13) is too wide, the label is just the file name, though it is
    // still wider than 5.
    EXPECT_EQ(SetPathLabel(path, 5, width), "file.txt");
    EXPECT_EQ(SetPathLabel(QString(400, u'x') + "/f", 20, width),
              ".../f");  // a relative path: no leading "/"
}

}  // namespace
}  // namespace velmora
