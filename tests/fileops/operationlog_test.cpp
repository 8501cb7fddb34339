#include "fileops/operationlog.h"

#include <gtest/gtest.h>

#include <regex>

#include "fileopsfixture.h"

namespace velmora {
namespace {

TEST(OperationLog, NothingIsWrittenWithoutDirectCallsOrAFile) {
    test::FileOpsFixture f;
    f.settings.LogFile = f.Q("log.txt");
    f.context.Log.BeginRun();
    f.context.Log.EndRun();
    EXPECT_FALSE(f.Exists("log.txt"));
    f.settings.UseAPI = true;
    f.settings.LogFile.clear();
    f.context.Log.BeginRun();
    EXPECT_FALSE(f.context.Log.LogOpen());
    f.context.Log.EndRun();
}

TEST(OperationLog, ABareRunIsOnlyTheSeparator) {
    test::FileOpsFixture f;
    f.settings.UseAPI = true;
    f.settings.LogFile = f.Q("log.txt");
    f.settings.LogTime = false;
    f.settings.LogStat = false;
    f.context.Log.BeginRun();
    f.context.Log.EndRun();
    f.context.Log.BeginRun();
    f.context.Log.EndRun();
    EXPECT_EQ(f.Read("log.txt"), "-----------------------\r\n-----------------------\r\n");
}

TEST(OperationLog, AFailedCopyWritesItsEntryThenTheErrorAndCountsIt) {
    test::FileOpsFixture f;
    f.settings.UseAPI = true;
    f.settings.LogFile = f.Q("log.txt");
    f.settings.LogTime = false;
    f.context.Log.BeginRun();
    f.primitives.CopyItem(f.At("src/vanished.txt"), f.At("tgt/vanished.txt"), false, {}, {});
    f.context.Log.EndRun();
    EXPECT_EQ(f.Read("log.txt"),
              "\r\nCopying:  " + f.tree.Path("src/vanished.txt") + "\r\nTo:       " +
                  f.tree.Path("tgt") + "\r\nError:    " + f.tree.Path("src/vanished.txt") +
                  ": No such file or directory\r\n"
                  "\r\nCopied files and directories:  0\r\n"
                  "Deleted files and directories: 0\r\n"
                  "Errors:                        1\r\n-----------------------\r\n");
}

TEST(OperationLog, EverythingWithTimesAndEightBitText) {
    test::FileOpsFixture f;
    f.settings.UseAPI = true;
    f.settings.LogFile = f.Q("log.txt");
    f.settings.LogAll = true;
    f.tree.File("src/\xce\xb1\xce\xb2.txt", "x").File("src/caf\xc3\xa9.txt", "y");
    f.context.Log.BeginRun();
    f.primitives.CopyItem(f.At("src/\xce\xb1\xce\xb2.txt"), f.At("tgt/\xce\xb1\xce\xb2.txt"), false,
                          {}, {});
    f.primitives.CopyItem(f.At("src/caf\xc3\xa9.txt"), f.At("tgt/caf\xc3\xa9.txt"), false, {}, {});
    f.context.Log.EndRun();
    const std::string log = f.Read("log.txt");
    EXPECT_NE(log.find("\r\nCopying:  " + f.tree.Path("src/??.txt") + "\r\n"), std::string::npos);
    EXPECT_NE(log.find("\r\nCopying:  " + f.tree.Path("src/caf\xe9.txt") + "\r\n"),
              std::string::npos);  // Latin-1 stays one byte
    EXPECT_NE(log.find("Copied files and directories:  2\r\n"), std::string::npos);
    const std::regex lines(
        "^\r\nStart:  [^\r\n]+  [^\r\n]+\r\n[\\s\\S]*\r\nEnd:    [^\r\n]+  [^\r\n]+\r\n"
        "-----------------------\r\n$");
    EXPECT_TRUE(std::regex_match(log, lines)) << log;
}

TEST(OperationLog, ALogInAMissingFolderIsIgnored) {
    test::FileOpsFixture f;
    f.settings.UseAPI = true;
    f.settings.LogFile = f.Q("missing/log.txt");
    f.tree.File("src/a.txt", "x");
    f.context.Log.BeginRun();
    EXPECT_FALSE(f.context.Log.LogOpen());
    f.primitives.CopyItem(f.At("src/a.txt"), f.At("tgt/a.txt"), false, {}, {});
    f.context.Log.EndRun();
    EXPECT_EQ(f.Read("tgt/a.txt"), "x");
    EXPECT_TRUE(f.ui.messages.empty());
}

}  // namespace
}  // namespace velmora
