/*
 * Runs ProcessCommandLine against fresh settings, a window model, an unattended-run record and a
 * scripted dialog stub, then inspects what each switch changed. The tests fix the rules: a switch
 * is a slash and a letter in either case, some switches take the next argument as their value
 * whatever it looks like, and Source together with Target arms an automatic scan. A settings-file
 * argument is loaded at its place in the order, so it overrides earlier switches. Unusable
 * arguments are counted and reported, and processing goes on after them.
 */
#include "unattended/commandline.h"

#include <gtest/gtest.h>

#include "scriptedinteraction.h"
#include "temptree.h"

namespace velmora {
namespace {

struct Start {
    // RecentFiles starts as four empty slots; the settings-file test fills slot 0 and expects it
    // to move to slot 1.
    Start() : context{settings, model, run, ui} { model.RecentFiles = {"", "", "", ""}; }
    CommandLineOutcome Process(const QStringList& arguments) {
        return ProcessCommandLine(arguments, context);
    }
    ProgramSettings settings;
    MainWindowModel model;
    UnattendedRun run;
    test::ScriptedInteraction ui;
    // Declared last because members are built in declaration order, so the objects the context is
    // built from exist before it.
    CommandLineContext context;
};

TEST(CommandLine, WhatIsASwitch) {
    EXPECT_TRUE(IsSwitch("/s"));
    EXPECT_TRUE(IsSwitch("/QUIT"));
    // "/" on its own and absolute paths are not switches, so paths given as values or as settings
    // files are not read as switches.
    EXPECT_FALSE(IsSwitch("/"));
    EXPECT_FALSE(IsSwitch("/home/me/job.vmp"));
    EXPECT_FALSE(IsSwitch("-v"));
    EXPECT_FALSE(IsSwitch(""));
}

TEST(CommandLine, SourceAndTargetArmTheScan) {
    Start s;
    s.model.Job.Filter = "*.txt";
    s.model.Job.IncSource = false;
    // The trailing slash of "/data/" is dropped and the source enters SourceHistory. Because
    // source and target are both given, the filter resets to "*", IncSource is set and AutoRun
    // with the sequencer arms the scan.
    const CommandLineOutcome outcome = s.Process({"/s", "/data/", "/t", "/copy"});
    EXPECT_EQ(s.model.Job.Source, "/data");
    EXPECT_EQ(s.model.SourceHistory, QStringList({"/data"}));
    EXPECT_EQ(s.model.Job.Target, "/copy");
    EXPECT_EQ(s.model.Job.Filter, "*");
    EXPECT_TRUE(s.model.Job.IncSource);
    EXPECT_TRUE(s.model.AutoRun);
    EXPECT_TRUE(s.run.SequencerInstalled);
    EXPECT_TRUE(outcome.showWindow);
    EXPECT_EQ(outcome.unusableArguments, 0);
}

TEST(CommandLine, SwitchTable) {
    struct Case {
        QStringList arguments;
        std::function<void(const Start&)> check;
        const char* why;
    };
    const std::vector<Case> cases = {
        {{"/S", "/my data", "/T", "/my copy", "/U", "/Q", "/H"},
         [](const Start& s) {
             EXPECT_EQ(s.model.Job.Source, "/my data");
             EXPECT_TRUE(s.run.Update);
             EXPECT_TRUE(s.model.Quit);
             EXPECT_TRUE(s.run.Hidden);
         },
         "letters in either case"},
        {{"/s", "/folder"},
         [](const Start& s) {
             EXPECT_EQ(s.model.Job.Source, "/folder");
             EXPECT_FALSE(s.model.AutoRun);
         },
         "a source alone does not scan"},
        {{"/x", "/q"},
         [](const Start& s) {
             EXPECT_EQ(s.run.Command, "/q");
             EXPECT_FALSE(s.model.Quit);
         },
         "a value is taken whatever it looks like"},
        {{"/p", "word", "/quiet"},
         [](const Start& s) {
             EXPECT_TRUE(s.model.Quit);
             EXPECT_TRUE(s.ui.messages.empty());
         },
         "/p consumes its value; /quiet is /q"},
        {{"/n", "/r", "/w", "/y", "/m", "/d", "/z"},
         [](const Start& s) {
             EXPECT_TRUE(s.model.Job.IncSubDir);
             EXPECT_TRUE(s.settings.UseAPI);
             EXPECT_TRUE(s.run.Synchronize);
             EXPECT_TRUE(s.run.Mirror);
             EXPECT_TRUE(s.run.NoSave);
         },
         "flags, the later of /n and /r wins, unknown letters ignored"},
        {{"/e", "out.csv", "/f", "*.doc", "/s", "/a", "/t", "/b"},
         [](const Start& s) {
             EXPECT_EQ(*s.run.ExportFile, "out.csv");
             EXPECT_EQ(s.model.Job.Filter, "*.doc");  // given: not reset to "*"
         },
         "a filter given stays"},
        {{}, [](const Start& s) { EXPECT_FALSE(s.run.SequencerInstalled); }, "no arguments"},
    };
    for (const Case& c : cases) {
        Start s;
        s.Process(c.arguments);
        c.check(s);
        // HasFailure covers the whole test, so the first failing case gets its reason attached and
        // the loop stops; later cases are not run.
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << c.why;
            return;
        }
    }
}

TEST(CommandLine, UnusableArgumentsAreCountedAndProcessingGoesOn) {
    Start s;
    const CommandLineOutcome outcome = s.Process({"-v", "/u", "/e"});
    // "-v" is not a switch, so it is taken as a settings file that does not exist, which gives the
    // one message; the trailing /e has no value. The /u between them still takes effect.
    EXPECT_EQ(outcome.unusableArguments, 2);  // a missing settings file, /e without a value
    ASSERT_EQ(s.ui.messages.size(), 1u);
    EXPECT_TRUE(s.ui.messages[0].text.startsWith("Could not find\n/"));
    EXPECT_TRUE(s.run.Update);
    EXPECT_FALSE(s.run.ExportFile.has_value());
}

TEST(CommandLine, ASettingsFileIsLoadedWhereItStands) {
    test::TempTree tree;
    tree.File("job.vmp", "[Options]\nSource=/from/file\nTarget=/to/file\n");
    Start s;
    s.model.RecentFiles = {"/old.vmp", "", "", ""};
    s.model.CurrentSettingsFile = "/old.vmp";
    // The switch sets /switch as source, then job.vmp sets /from/file, which wins because it comes
    // later. Loading it also makes it the current file, moves /old.vmp to RecentFiles[1] and sets
    // the title.
    s.Process({"/s", "/switch", QString::fromStdString(tree.Path("job.vmp"))});
    EXPECT_EQ(s.model.Job.Source, "/from/file");  // the file came after the switch
    EXPECT_TRUE(s.model.AutoRun);
    EXPECT_EQ(s.model.CurrentSettingsFile, QString::fromStdString(tree.Path("job.vmp")));
    EXPECT_EQ(s.model.RecentFiles[1], "/old.vmp");
    EXPECT_EQ(s.model.Title, "Velmora - job.vmp");
}

}  // namespace
}  // namespace velmora
