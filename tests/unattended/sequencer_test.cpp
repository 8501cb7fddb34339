/*
 * Drives the unattended sequencer end to end through command-line switches against a temporary
 * source and target tree. The tests check what gets copied, archived, exported, deleted or run,
 * and what request state is cleared afterwards. Each test builds the Unattended fixture. Its Run
 * parses the switches into the command-line context, configures the commands from the model, runs
 * the sequence once and hands the results back to the model.
 */
#include "unattended/sequencer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "fileopsfixture.h"

namespace velmora {
namespace {

constexpr int64_t kOld = 1700000000;
// kNew lies 1000 after kOld, so a file stamped kNew is the newer side of its pair.
constexpr int64_t kNew = kOld + 1000;

// An unattended start: the fixture's trees and commands, plus what the command line set.
struct Unattended : test::FileOpsFixture {
    // Members are built in declaration order after the fixture base, so model and run exist before
    // commandLine binds to them, and commandLine exists before the sequencer takes it.
    Unattended() : commandLine{settings, model, run, ui}, sequencer(commandLine, commands) {
        settings.FirstTime = false;
        // newer.txt is newer in the source and older.txt is newer in the target, so an update
        // copies only newer.txt and leaves both older.txt files as they are.
        tree.File("src/newer.txt", "new").Mtime("src/newer.txt", kNew);
        tree.File("tgt/newer.txt", "old").Mtime("tgt/newer.txt", kOld);
        tree.File("src/older.txt", "old").Mtime("src/older.txt", kOld);
        tree.File("tgt/older.txt", "new").Mtime("tgt/older.txt", kNew);
        model.Job.Source = Q("src");
        model.Job.Target = Q("tgt");
        model.RecentFiles = {"", "", "", ""};
    }
    // The order matters: the switches go in first, then Configure reads the model they changed,
    // and TakeResults hands the outcome back to the model along with settings.MaxHis.
    SequenceResult Run(const QStringList& arguments) {
        ProcessCommandLine(arguments, commandLine);
        commands.Configure(model);
        const SequenceResult result = sequencer.RunUnattended();
        commands.TakeResults(model, settings.MaxHis);
        return result;
    }
    MainWindowModel model;
    UnattendedRun run;
    CommandLineContext commandLine;
    UnattendedSequencer sequencer;
};

TEST(Sequencer, OnlyQuitScansNothingAndRunsTheCommand) {
    Unattended u;
    const std::string marker = u.tree.Path("ran");
    const SequenceResult result =
        u.Run({"/x", QString::fromStdString("touch \"" + marker + "\""), "/q"});
    EXPECT_TRUE(result.quit);
    EXPECT_TRUE(result.problems.isEmpty());
    EXPECT_EQ(u.driver.Results.PairCount, 0);
    // The command runs apart from the sequence, so the marker is polled up to 100 times at 50 ms,
    // about five seconds in all.
    for (int i = 0; i < 100 && !u.Exists("ran"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(u.Exists("ran"));
    EXPECT_TRUE(u.run.Command.isEmpty());
    // With the command consumed, a second pass has nothing left to do and reports no problems.
    EXPECT_TRUE(u.sequencer.RunUnattended().problems.isEmpty());  // runs only once
}

TEST(Sequencer, OnlyUpdateWorksOnTheLastJob) {
    Unattended u;
    const SequenceResult result = u.Run({"/u"});
    EXPECT_FALSE(result.quit);
    EXPECT_EQ(u.Read("tgt/newer.txt"), "new");
    EXPECT_EQ(u.Read("src/older.txt"), "old");
    // The /u request is cleared after use, and the source folder enters the source history.
    EXPECT_FALSE(u.run.Update);
    EXPECT_EQ(u.model.SourceHistory, QStringList({u.Q("src")}));
}

TEST(Sequencer, ArchiveTakesTheOldTargetsBeforeTheUpdate) {
    Unattended u;
    const SequenceResult result = u.Run({"/a", u.Q("archive"), "/u", "/q"});
    EXPECT_TRUE(result.problems.isEmpty());
    // archive/newer.txt holding "old" shows the target copy was taken before the update replaced
    // it.
    EXPECT_EQ(u.Read("archive/newer.txt"), "old");
    EXPECT_EQ(u.Read("archive/older.txt"), "new");  // all selected rows, "<" ones too
    EXPECT_EQ(u.Read("tgt/newer.txt"), "new");
}

TEST(Sequencer, ExportWithoutActionCopiesNothing) {
    Unattended u;
    u.Run({"/s", u.Q("src"), "/t", u.Q("tgt"), "/e", u.Q("list.csv")});
    const std::string csv = u.Read("list.csv");
    // The export must begin with the byte prefix followed by the first row, newer.txt quoted with
    // an empty quoted second field; the target stays unchanged and the export request is cleared.
    EXPECT_EQ(csv.rfind("\xEF\xBB\xBF\"newer.txt\",\"\",", 0), 0u);
    EXPECT_EQ(u.Read("tgt/newer.txt"), "old");
    EXPECT_FALSE(u.run.ExportFile.has_value());
}

TEST(Sequencer, MirrorUnderQuitDeletesWithoutAskingAndKeepsMinDele) {
    Unattended u;
    u.tree.File("tgt/stale.txt");
    u.settings.MinDele = 1;
    const SequenceResult result = u.Run({"/m", "/q"});
    EXPECT_TRUE(result.problems.isEmpty());
    EXPECT_FALSE(u.Exists("tgt/stale.txt"));
    EXPECT_EQ(u.Read("tgt/newer.txt"), "new");
    // Under /q no confirmation is shown, and MinDele is still 1 afterwards.
    EXPECT_TRUE(u.ui.messages.empty());
    EXPECT_EQ(u.settings.MinDele, 1);
}

TEST(Sequencer, ARefusedScanMirrorsNothingAndSaysSo) {
    Unattended u;
    u.tree.File("tgt/stale.txt");
    // The single No answers the prompt about the missing source, so the scan stops, the mirror
    // deletes nothing, and exactly one message is recorded.
    u.ui.answers = {ButtonNo};  // "Source folder not found ... Continue?"
    const SequenceResult result = u.Run({"/s", u.Q("gone"), "/t", u.Q("tgt"), "/m", "/q"});
    EXPECT_TRUE(u.Exists("tgt/stale.txt"));
    EXPECT_EQ(result.problems, QStringList({"the scan did not complete"}));
    EXPECT_EQ(u.ui.messages.size(), 1u);
}

TEST(Sequencer, QuitGivesTheIncludeBoxesBack) {
    Unattended u;
    // IncTarget set false beforehand must survive a quitting run unchanged.
    u.model.Job.IncTarget = false;
    u.Run({"/u", "/q"});
    EXPECT_FALSE(u.model.Job.IncTarget);
}

}  // namespace
}  // namespace velmora
