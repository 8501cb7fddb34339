/*
 * Checks what the operation log writes around a run. BeginRun opens the log and EndRun closes it
 * with a separator line. Copies made in between add their entries and errors, plus counts and
 * start and end times when those are enabled. Every line ends in CR LF. The tests also cover when
 * no log is opened: without UseAPI, without a file name, in a missing folder, or under a name that
 * is neither a regular file nor a link to one.
 */
#include "fileops/operationlog.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <regex>

#include "fileopsfixture.h"
#include "hangwatch.h"
#include "platform/descriptor.h"

namespace velmora {
namespace {

TEST(OperationLog, NothingIsWrittenWithoutDirectCallsOrAFile) {
    test::FileOpsFixture f;
    f.settings.LogFile = f.Q("log.txt");
    // UseAPI is still off here, so no file is created even though a log file is named.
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
    // With times and counts off, each run adds just the separator, and the second run appends
    // after the first.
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
    // The source does not exist, so the copy fails. Its entry names the source, the target folder
    // rather than the file, and the error text, and the counts that follow show one error.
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
    // A name whose characters Latin-1 cannot hold is logged with question marks in their place.
    EXPECT_NE(log.find("\r\nCopying:  " + f.tree.Path("src/??.txt") + "\r\n"), std::string::npos);
    EXPECT_NE(log.find("\r\nCopying:  " + f.tree.Path("src/caf\xe9.txt") + "\r\n"),
              std::string::npos);  // Latin-1 stays one byte
    EXPECT_NE(log.find("Copied files and directories:  2\r\n"), std::string::npos);
    // The log must open with a Start line and close with an End line and the separator; [\s\S]*
    // lets any entries, line breaks included, lie between them.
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
    // The copy still happens, and no message is shown about the log.
    f.primitives.CopyItem(f.At("src/a.txt"), f.At("tgt/a.txt"), false, {}, {});
    f.context.Log.EndRun();
    EXPECT_EQ(f.Read("tgt/a.txt"), "x");
    EXPECT_TRUE(f.ui.messages.empty());
}

// Opening a FIFO for writing waits for a reader; with one, the log would go down the pipe.
TEST(OperationLog, ALogThatIsNoRegularFileIsNeverOpenedAndTheCommandStillRuns) {
    const struct {
        const char* why;
        const char* logFile;
        bool withReader;
    } cases[] = {
        {"a FIFO nobody reads", "pipe", false},
        {"a FIFO with a reader", "pipe", true},
        {"a link to a FIFO with a reader", "to-pipe", true},
        {"a folder", "folder", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        test::FileOpsFixture f;
        f.tree.File("src/a.txt", "x").Fifo("pipe").Symlink("to-pipe", "pipe").Dir("folder");
        const std::string pipe = f.tree.Path("pipe");
        // O_NONBLOCK lets this read end open without waiting for a writer.
        const FileDescriptor reader(
            c.withReader ? ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1);
        f.settings.UseAPI = true;
        f.settings.LogAll = true;
        f.settings.LogFile = f.Q(c.logFile);
        // Starts true, so the check below fails if the lambda never got as far as setting it.
        bool logOpened = true;
        // Runs the whole run and an update command, failing the test if it hangs; the FIFO's path
        // is handed to the watcher.
        ASSERT_TRUE(test::FinishesWithoutBlocking(
            [&] {
                f.context.Log.BeginRun();
                logOpened = f.context.Log.LogOpen();
                f.context.Log.EndRun();
                f.update.UpdateAllClick();
            },
            {pipe}));
        EXPECT_FALSE(logOpened);
        EXPECT_EQ(f.Read("tgt/a.txt"), "x");
        EXPECT_TRUE(f.ui.messages.empty());
        if (reader.IsOpen()) {
            char byte = 0;
            EXPECT_EQ(::read(reader.Get(), &byte, 1), 0);  // no writer came, nothing was written
        }
        // The folder case must not get a log file created inside it.
        EXPECT_EQ(test::CountEntries(f.tree.Path("folder")), 0);
    }
}

TEST(OperationLog, ALogFileMayBeALinkToARegularFile) {
    test::FileOpsFixture f;
    f.tree.File("kept/log.txt", "earlier\r\n").Symlink("log", "kept/log.txt");
    f.settings.UseAPI = true;
    f.settings.LogFile = f.Q("log");
    f.settings.LogTime = false;
    f.settings.LogStat = false;
    f.context.Log.BeginRun();
    EXPECT_TRUE(f.context.Log.LogOpen());
    f.context.Log.EndRun();
    // The run is appended through the link to the existing content of kept/log.txt; the link
    // itself is not replaced.
    EXPECT_EQ(f.Read("kept/log.txt"), "earlier\r\n-----------------------\r\n");
}

}  // namespace
}  // namespace velmora
