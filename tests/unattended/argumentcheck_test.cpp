/*
 * Checks the check that runs on command-line arguments before any of them is used.
 * UnusableArguments returns one message per argument it cannot use, naming the argument and its
 * reason, and an empty list when all are usable. UnknownSwitches returns only the switches it does
 * not know. A TempTree supplies real settings files, a FIFO and a missing path, so each reason is
 * reached through the file system.
 */
#include "unattended/argumentcheck.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "temptree.h"

namespace velmora {
namespace {

// Turns TempTree's std::string paths into QString, the type of the arguments and of the expected
// messages.
QString Q(const std::string& path) {
    return QString::fromStdString(path);
}

TEST(ArgumentCheck, EveryUnusableArgumentIsNamedWithItsReason) {
    test::TempTree tree;
    tree.File("job.vmp", "[Options]\nSource=/a\nTarget=/b\n");
    // The FIFO reaches the "not a regular file" reason; filter-only.vmp has an [Options] section
    // but no Source and Target, so it fails just as the empty file does.
    tree.File("empty.vmp").File("filter-only.vmp", "[Options]\nFilter=*.txt\n").Fifo("pipe");
    struct Case {
        QStringList arguments;
        QStringList problems;
    };
    const Case cases[] = {
        {{"/s", "/a", "/t", "/b", Q(tree.Path("job.vmp")), "/u"}, {}},
        {{Q(tree.Path("missing.vmp"))}, {Q(tree.Path("missing.vmp")) + ": no such settings file"}},
        {{Q(tree.Path("pipe"))},
         {Q(tree.Path("pipe")) + ": not a settings file (not a regular file)"}},
        {{Q(tree.Path("empty.vmp"))},
         {Q(tree.Path("empty.vmp")) + ": no job in it (no Source and Target in [Options])"}},
        {{Q(tree.Path("filter-only.vmp"))},
         {Q(tree.Path("filter-only.vmp")) + ": no job in it (no Source and Target in [Options])"}},
        {{"/u", "/t"}, {"/t: needs a value"}},
        {{"/x", "/tmp"}, {}},  // a value, whatever it looks like
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        EXPECT_EQ(UnusableArguments(c.arguments), c.problems);
    }
}

TEST(ArgumentCheck, ASwitchThatAlsoNamesAFileIsRefused) {
    // Only a file at the file system's root looks like a switch ("/mirror.vmp" reads as /m).
    const std::string name = "/velmora-test-" + std::to_string(::getpid()) + ".vmp";
    test::TempTree tree;
    // The link is made before job.vmp exists; the file is written on the next step, before the
    // check runs.
    if (::symlink(tree.Path("job.vmp").c_str(), name.c_str()) != 0) {
        GTEST_SKIP() << "making a file at the root needs root";
    }
    tree.File("job.vmp", "[Options]\nSource=/a\nTarget=/b\n");
    const QStringList problems = UnusableArguments({Q(name)});
    ::unlink(name.c_str());
    EXPECT_EQ(problems, QStringList(Q(name) + ": both a switch and a file; write /." + Q(name) +
                                    " to load the file"));
}

TEST(ArgumentCheck, UnknownSwitchesAreNamedAndValuesAreNoSwitches) {
    // /k and /v follow /s and /e and are taken as their values, so they are not reported; /U and
    // /Quit are not reported either.
    EXPECT_EQ(UnknownSwitches({"/z", "/s", "/k", "/U", "/Quit", "/e", "/v"}), QStringList({"/z"}));
}

}  // namespace
}  // namespace velmora
