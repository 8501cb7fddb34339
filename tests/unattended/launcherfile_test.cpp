#include "unattended/launcherfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "desktopentryparser.h"
#include "temptree.h"

namespace velmora {
namespace {

TEST(LauncherFile, DesktopIsAppendedUnlessTheNameEndsInIt) {
    EXPECT_EQ(LauncherPath("/d/Backup"), "/d/Backup.desktop");
    EXPECT_EQ(LauncherPath("/d/Backup.DESKTOP"), "/d/Backup.DESKTOP");
    EXPECT_EQ(LauncherPath("/d/Backup.lnk"), "/d/Backup.lnk.desktop");
    EXPECT_EQ(LauncherName("/d/Night backup.Desktop"), "Night backup");
    EXPECT_EQ(LauncherName("/d/v1.2.desktop"), "v1.2");
}

TEST(LauncherFile, WrittenExecutableAndReplacingAnOldOne) {
    test::TempTree tree;
    tree.File("Night backup.desktop", "old launcher").Chmod("Night backup.desktop", 0600);
    const QString path = QString::fromStdString(tree.Path("Night backup.desktop"));
    const QStringList arguments = {"/s", "/home/me/My Files", "/t", "/mnt/b\\c", "/u"};
    ASSERT_EQ(WriteLauncher(path, "/usr/bin/velmo", arguments), "");
    struct stat st {};
    ASSERT_EQ(::stat(tree.Path("Night backup.desktop").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u);
    EXPECT_EQ(test::CountEntries(tree.Root()), 1);  // no temporary file left
    const QString content =
        QString::fromStdString(test::ReadFile(tree.Path("Night backup.desktop")));
    EXPECT_TRUE(content.startsWith("[Desktop Entry]\nType=Application\nName=Night backup\n"))
        << content.toStdString();
    EXPECT_TRUE(content.contains("\nTerminal=false\n"));
    EXPECT_TRUE(content.contains("\nIcon=velmora\n"));
    EXPECT_TRUE(content.contains("\nComment="));
    const std::optional<QString> exec = test::DesktopEntryValue(content, "Exec");
    ASSERT_TRUE(exec.has_value());
    EXPECT_EQ(test::ParseDesktopEntryExec(*exec), QStringList{"/usr/bin/velmo"} + arguments);
}

TEST(LauncherFile, FailuresGiveTheReasonAndWriteNothing) {
    test::TempTree tree;
    tree.File("file");
    const QString missing = QString::fromStdString(tree.Path("missing/x.desktop"));
    EXPECT_EQ(WriteLauncher(missing, "/usr/bin/velmo", {"/u"}), "No such file or directory");
    const QString underFile = QString::fromStdString(tree.Path("file/x.desktop"));
    EXPECT_EQ(WriteLauncher(underFile, "/usr/bin/velmo", {"/u"}), "Not a directory");
    const QString fine = QString::fromStdString(tree.Path("x.desktop"));
    EXPECT_TRUE(WriteLauncher(fine, "/usr/bin/velmo", {"/s", "two\nlines"}).contains("line break"));
    EXPECT_EQ(test::CountEntries(tree.Root()), 1);
}

}  // namespace
}  // namespace velmora
