// Starting a program without a shell.

#include "shell/runcommandline.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QThread>
#include <filesystem>

#include "platform/namecodec.h"
#include "temptree.h"

namespace velmora {
namespace {

// Waits for the detached stand-in to write its file; it takes a moment to start.
std::string WaitForFile(const std::string& path) {
    for (int attempt = 0; attempt < 500 && !std::filesystem::exists(path + ".done"); ++attempt) {
        QThread::msleep(10);
    }
    return test::ReadFile(path);
}

TEST(RunCommandLine, ArgumentsReachTheProgramAsTheyAre) {
    test::TempTree tree;
    const std::string out = tree.Path("args.txt");
    tree.File("record.sh", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + out +
                               "\"\ntouch \"" + out + ".done\"\n");
    tree.Chmod("record.sh", 0755);
    // A name that is not UTF-8 keeps its bytes.
    const ProgramCall call{QString::fromStdString(tree.Path("record.sh")),
                           {"/a/my file.txt", "$(touch pwned)", "*", "-x", "'q'",
                            DecodeName("/src/\xff\xfe"
                                       "bad.txt")}};
    EXPECT_EQ(RunCommandLine(call), QString());
    EXPECT_EQ(WaitForFile(out),
              "/a/my file.txt\n$(touch pwned)\n*\n-x\n'q'\n/src/\xff\xfe"
              "bad.txt\n");
}

TEST(RunCommandLine, AProgramThatCannotStartGivesTheReason) {
    test::TempTree tree;
    tree.File("not-executable.sh", "#!/bin/sh\n");
    for (const std::string& program : {tree.Path("missing"), tree.Path("not-executable.sh")}) {
        EXPECT_FALSE(RunCommandLine({QString::fromStdString(program), {}}).isEmpty()) << program;
    }
    EXPECT_EQ(RunCommandLine({}), QString());
}

}  // namespace
}  // namespace velmora
