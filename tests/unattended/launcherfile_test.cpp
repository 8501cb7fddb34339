/*
 * Checks the writer of desktop-entry launchers. LauncherPath adds ".desktop" unless the name
 * already ends in it in any case, and LauncherName strips it again. WriteLauncher writes a mode
 * 0755 entry whose Exec line parses back into the program and its arguments. It replaces whatever
 * stands at the path (an old file, a link or a FIFO) without following it or blocking on it. It
 * returns an empty string on success and the error text on failure, and leaves nothing behind when
 * it fails.
 */
#include "unattended/launcherfile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "desktopentryparser.h"
#include "hangwatch.h"
#include "temptree.h"

namespace velmora {
namespace {

TEST(LauncherFile, DesktopIsAppendedUnlessTheNameEndsInIt) {
    EXPECT_EQ(LauncherPath("/d/Backup"), "/d/Backup.desktop");
    EXPECT_EQ(LauncherPath("/d/Backup.DESKTOP"), "/d/Backup.DESKTOP");
    // Only .desktop counts as the ending, so .lnk stays and .desktop is appended after it.
    EXPECT_EQ(LauncherPath("/d/Backup.lnk"), "/d/Backup.lnk.desktop");
    EXPECT_EQ(LauncherName("/d/Night backup.Desktop"), "Night backup");
    // Only the final .desktop is removed; inner dots such as those of v1.2 stay.
    EXPECT_EQ(LauncherName("/d/v1.2.desktop"), "v1.2");
}

TEST(LauncherFile, WrittenExecutableAndReplacingAnOldOne) {
    test::TempTree tree;
    // Starting at 0600 shows that the mode is set to 0755 rather than kept from the old file.
    tree.File("Night backup.desktop", "old launcher").Chmod("Night backup.desktop", 0600);
    const QString path = QString::fromStdString(tree.Path("Night backup.desktop"));
    // The space and the backslash check that Exec quoting survives a round trip through the
    // desktop-entry parser.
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
    // Exec has to yield the program followed by every argument unchanged.
    EXPECT_EQ(test::ParseDesktopEntryExec(*exec), QStringList{"/usr/bin/velmo"} + arguments);
}

// Whatever stands at the launcher's name is replaced by the launcher itself; nothing it leads to
// is written or made.
TEST(LauncherFile, ReplacesTheItemAtItsNameNeverWhatItLeadsTo) {
    struct Case {
        const char* what;
        std::function<void(test::TempTree&)> make;
    };
    const Case cases[] = {
        {"link to a precious file",
         [](test::TempTree& tree) {
             tree.File("precious", "keep me").Chmod("precious", 0600);
             tree.Symlink("Job.desktop", tree.Path("precious"));
         }},
        {"dangling link", [](test::TempTree& tree) { tree.Symlink("Job.desktop", "made"); }},
        {"FIFO without a reader", [](test::TempTree& tree) { tree.Fifo("Job.desktop"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempTree tree;
        c.make(tree);
        const std::string launcher = tree.Path("Job.desktop");
        QString result = "not run";
        // Opening a FIFO for writing with no reader blocks, so the call runs under
        // FinishesWithoutBlocking, which fails the test instead of hanging it.
        ASSERT_TRUE(test::FinishesWithoutBlocking(
            [&] {
                result = WriteLauncher(QString::fromStdString(launcher), "/usr/bin/velmo", {"/u"});
            },
            {launcher}));
        EXPECT_EQ(result, "");
        struct stat st {};
        ASSERT_EQ(::lstat(launcher.c_str(), &st), 0);
        // lstat does not follow links, so this shows that the name now holds a regular file, not
        // the old link or FIFO.
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, 0755u);
        EXPECT_TRUE(test::ReadFile(launcher).starts_with("[Desktop Entry]\n"));
        // Following the dangling link would have created "made".
        EXPECT_NE(::access(tree.Path("made").c_str(), F_OK), 0);
        // precious exists only in the first case; its text and its 0600 mode must be untouched.
        if (::lstat(tree.Path("precious").c_str(), &st) == 0) {
            EXPECT_EQ(test::ReadFile(tree.Path("precious")), "keep me");
            EXPECT_EQ(st.st_mode & 07777, 0600u);
        }
    }
}

TEST(LauncherFile, AFifoWithAReaderIsReplacedAndReceivesNothing) {
    test::TempTree tree;
    tree.Fifo("Job.desktop");
    const std::string launcher = tree.Path("Job.desktop");
    // O_NONBLOCK lets the reader open without waiting for a writer.
    const int reader = ::open(launcher.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    QString result = "not run";
    ASSERT_TRUE(test::FinishesWithoutBlocking(
        [&] { result = WriteLauncher(QString::fromStdString(launcher), "/usr/bin/velmo", {"/u"}); },
        {launcher}));
    EXPECT_EQ(result, "");
    char byte = 0;
    // Zero (end of file) or an error means no byte reached the FIFO; the launcher went into a new
    // regular file instead.
    EXPECT_LE(::read(reader, &byte, 1), 0);
    ::close(reader);
    struct stat st {};
    ASSERT_EQ(::lstat(launcher.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_TRUE(test::ReadFile(launcher).starts_with("[Desktop Entry]\n"));
}

TEST(LauncherFile, FailuresGiveTheReasonAndWriteNothing) {
    test::TempTree tree;
    tree.File("file");
    const QString missing = QString::fromStdString(tree.Path("missing/x.desktop"));
    // Each failure returns the system's error text: the parent folder is missing, the parent is a
    // file, and the name is a folder.
    EXPECT_EQ(WriteLauncher(missing, "/usr/bin/velmo", {"/u"}), "No such file or directory");
    const QString underFile = QString::fromStdString(tree.Path("file/x.desktop"));
    EXPECT_EQ(WriteLauncher(underFile, "/usr/bin/velmo", {"/u"}), "Not a directory");
    tree.Dir("folder.desktop");
    const QString folder = QString::fromStdString(tree.Path("folder.desktop"));
    EXPECT_EQ(WriteLauncher(folder, "/usr/bin/velmo", {"/u"}), "Is a directory");
    const QString fine = QString::fromStdString(tree.Path("x.desktop"));
    // An argument with a newline cannot fit on one Exec line, so it is refused with a message
    // about line breaks.
    EXPECT_TRUE(WriteLauncher(fine, "/usr/bin/velmo", {"/s", "two\nlines"}).contains("line break"));
    // Only "file" and "folder.desktop" remain: none of the failed calls left anything.
    EXPECT_EQ(test::CountEntries(tree.Root()), 2);
}

}  // namespace
}  // namespace velmora
