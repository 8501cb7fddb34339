/*
 * Tests loading and saving a job's settings file through a SettingsFileContext that ties the
 * program settings, the window model and a scripted user interaction together. Loading fills the
 * job and comparison options, sets a few program-wide options to fixed values and returns what to
 * do next. Saving keeps foreign sections and writes the program's own in a fixed order.
 * MayLeaveSettingsFile asks whether to save a changed job. Each test builds a fresh Program, so no
 * answer, message or temporary file carries over.
 */
#include "settings/settingsfiles.h"

#include <dirent.h>

#include <gtest/gtest.h>

#include "platform/fileio.h"
#include "platform/namecodec.h"
#include "scriptedinteraction.h"
#include "temptree.h"

namespace velmora {
namespace {

QString Q(const std::string& path) {
    return QString::fromStdString(path);
}

// context is declared last, so the three members it is built from already exist when its
// initialiser runs; TMPDIR points at a private tree, so a test can count what a save leaves
// behind.
struct Program {
    Program() : context{settings, model, ui} {
        model.RecentFiles = QStringList({"", "", "", ""});
        setenv("TMPDIR", temporary.Root().c_str(), 1);
    }
    ~Program() { unsetenv("TMPDIR"); }

    test::TempTree tree;
    test::TempTree temporary;
    ProgramSettings settings;
    MainWindowModel model;
    test::ScriptedInteraction ui;
    SettingsFileContext context;
};

TEST(SettingsFiles, LoadingTakesTheJobAndFallsBackForFourKeys) {
    Program p;
    p.tree.File("job.vmp",
                "[Options]\nSource=/src\nTarget=/tgt\nIncEqual=1\n[Config]\nSeconds=9\n");
    p.settings.LogFile = "/var/log/velmora.log";
    p.settings.UseIcons = true;
    p.settings.AutoScan = false;
    p.settings.AutoRefresh = true;
    p.settings.UseAPI = true;
    p.model.Job.Filter = "*.txt";
    // With the window not visible loading returns AutoRun; once WindowVisible is set, loading the
    // same file returns ScanNow.
    EXPECT_EQ(LoadSettingsFile(p.context, Q(p.tree.Path("job.vmp"))), SettingsFileLoad::AutoRun);
    EXPECT_TRUE(p.model.AutoRun);
    EXPECT_EQ(p.model.Job.Source, "/src");
    EXPECT_EQ(p.model.Job.Filter, "*.txt");  // missing: the current value stays
    EXPECT_TRUE(p.model.Job.IncEqual);
    EXPECT_EQ(p.settings.Comparison.Seconds, 9);
    EXPECT_TRUE(p.settings.UseAPI);
    // These four keys are absent from the file, yet LogFile, UseIcons, AutoScan and AutoRefresh
    // take fixed values instead of those set above, while UseAPI keeps its own.
    EXPECT_EQ(p.settings.LogFile, "");
    EXPECT_FALSE(p.settings.UseIcons);
    EXPECT_TRUE(p.settings.AutoScan);
    EXPECT_FALSE(p.settings.AutoRefresh);
    EXPECT_EQ(p.model.CurrentSettingsFile, Q(p.tree.Path("job.vmp")));
    EXPECT_EQ(p.model.Title, "Velmora - job.vmp");
    p.model.WindowVisible = true;
    EXPECT_EQ(LoadSettingsFile(p.context, Q(p.tree.Path("job.vmp"))), SettingsFileLoad::ScanNow);
}

// A job whose folders are named in bytes that are not UTF-8 loads again exactly as saved; a
// folder name with a line break is refused with a message instead of writing a second key.
TEST(SettingsFiles, FolderBytesSurviveASaveAndALineBreakIsRefused) {
    struct Case {
        const char* why;
        std::string source;
        bool taken;
    };
    const Case cases[] = {
        {"Latin-1", "/data/caf\xE9", true},
        {"invalid continuation bytes", "/mnt/\xC3\x28\xE2\x82x", true},
        {"a line feed", "x\nTarget=/other", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Program saving;
        // DecodeName gives the QString the model keeps for these bytes; EncodeName at the end must
        // give the same bytes back.
        saving.model.Job.Source = DecodeName(c.source);
        saving.model.Job.Target = "/tgt";
        SaveSettingsFile(saving.context, Q(saving.tree.Path("job.vmp")), false);
        // A refused folder name gives exactly one error, naming the section and the key, and the
        // rest of the job is still saved, as the Target check shows.
        ASSERT_EQ(saving.ui.messages.size(), c.taken ? 0u : 1u);
        if (!c.taken) {
            EXPECT_EQ(saving.ui.messages[0].caption, "Velmora error");
            EXPECT_TRUE(saving.ui.messages[0].text.contains("[Options] Source"));
        }
        // A separate Program reads the file; its source starts as /before to show whether a
        // refused value reached the file.
        Program loading;
        loading.model.Job.Source = "/before";
        LoadSettingsFile(loading.context, Q(saving.tree.Path("job.vmp")));
        EXPECT_EQ(loading.model.Job.Target, "/tgt");
        EXPECT_EQ(EncodeName(loading.model.Job.Source), c.taken ? c.source : "/before");
    }
}

TEST(SettingsFiles, OlderFilesSayDaylightInsteadOfHours) {
    Program p;
    p.tree.File("old.vmp", "[Config]\nDaylight=0\nDaylight2=1\n");
    LoadSettingsFile(p.context, Q(p.tree.Path("old.vmp")));
    // Without a Daylight hours key, Daylight2=1 gives 2 hours.
    EXPECT_EQ(p.settings.Comparison.DaylightHours, 2);
    p.tree.File("none.vmp", "[Config]\nDaylight=0\n");
    LoadSettingsFile(p.context, Q(p.tree.Path("none.vmp")));
    EXPECT_EQ(p.settings.Comparison.DaylightHours, 2);  // Daylight off keeps the current value
    p.tree.File("empty.vmp", "[Options]\nSource=/s\n");
    LoadSettingsFile(p.context, Q(p.tree.Path("empty.vmp")));
    EXPECT_EQ(p.settings.Comparison.DaylightHours, 1);  // the program's Daylight flag (on) decides
}

TEST(SettingsFiles, AMissingFileIsReportedWithItsAbsolutePath) {
    Program p;
    // The relative name is reported as an absolute path under the current folder, and no current
    // settings file is set.
    EXPECT_EQ(LoadSettingsFile(p.context, "surely-not-here.vmp"), SettingsFileLoad::NotFound);
    ASSERT_EQ(p.ui.messages.size(), 1u);
    EXPECT_EQ(p.ui.messages[0].caption, "Velmora error");
    EXPECT_EQ(p.ui.messages[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(p.ui.messages[0].text.startsWith("Could not find\n/"));
    EXPECT_TRUE(p.ui.messages[0].text.endsWith("/surely-not-here.vmp"));
    EXPECT_EQ(p.model.CurrentSettingsFile, "");
}

TEST(SettingsFiles, SavingKeepsOtherSectionsAndWritesTheKeysInOrder) {
    Program p;
    p.tree.File("job.vmp", "[Mine]\nkeep=1\n");
    p.model.Job.Source = "/a";
    SaveSettingsFile(p.context, Q(p.tree.Path("job.vmp")), true);
    const std::string bytes = test::ReadFile(p.tree.Path("job.vmp"));
    // rfind at position 0 tests the start: the byte-order mark, the kept [Mine] section, then the
    // program's sections with CR LF line ends.
    EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF[Mine]\r\nkeep=1\r\n[Position]\r\nSort=1\r\nUpDown=1\r\n"
                          "[Options]\r\nSource=/a\r\n",
                          0),
              0u);
    EXPECT_NE(bytes.find("[Config]\r\nDifSizeNew=0\r\nDifAttrNew=0\r\nCopyAttr=1\r\n"),
              std::string::npos);
    EXPECT_NE(bytes.find("\r\nShowGrid=0\r\nAutoScan=1\r\nAutoRefresh=0\r\n"), std::string::npos);
    EXPECT_EQ(p.model.RecentFiles.front(), Q(p.tree.Path("job.vmp")));
}

TEST(SettingsFiles, LeavingAChangedFileAsksAndEachAnswerDoesItsPart) {
    Program p;
    const std::string job = p.tree.Path("job.vmp");
    p.model.Job.Filter = "*.txt";
    SaveSettingsFile(p.context, Q(job), true);
    const std::string saved = test::ReadFile(job);

    EXPECT_TRUE(MayLeaveSettingsFile(p.context));  // unchanged: no question
    EXPECT_TRUE(p.ui.messages.empty());

    p.model.Job.Filter = "*.doc";
    // The answers are used one per question, in order: Cancel, No, then Yes for the three calls
    // below.
    p.ui.answers = {ButtonCancel, ButtonNo, ButtonYes};
    EXPECT_FALSE(MayLeaveSettingsFile(p.context));
    ASSERT_EQ(p.ui.messages.size(), 1u);
    EXPECT_EQ(p.ui.messages[0].caption, "Velmora warning");
    EXPECT_EQ(p.ui.messages[0].text, "job.vmp\nhas changed.\nSave changes?");
    EXPECT_EQ(p.ui.messages[0].buttons, unsigned(ButtonYes | ButtonNo | ButtonCancel));
    EXPECT_EQ(test::ReadFile(job), saved);
    EXPECT_TRUE(MayLeaveSettingsFile(p.context));  // No
    EXPECT_EQ(test::ReadFile(job), saved);
    EXPECT_TRUE(MayLeaveSettingsFile(p.context));  // Yes
    EXPECT_NE(test::ReadFile(job).find("Filter=*.doc"), std::string::npos);
    EXPECT_EQ(test::CountEntries(p.temporary.Root()), 0);  // no temporary file stays behind
    // After the Yes the file matches the job again, so this call asks nothing and the count stays
    // at three.
    EXPECT_TRUE(MayLeaveSettingsFile(p.context));
    EXPECT_EQ(p.ui.messages.size(), 3u);
}

TEST(SettingsFiles, ASaveThatFailsOnLeavingIsReportedAndKeepsTheProgramThere) {
    Program p;
    const std::string job = p.tree.Path("job.vmp");
    SaveSettingsFile(p.context, Q(job), true);
    const std::string saved = test::ReadFile(job);
    p.tree.Chmod("job.vmp", 0444);
    p.model.Job.Filter = "*.doc";
    p.ui.answers = {ButtonYes};
    // Yes was answered but the file is read-only, so the save fails, an error follows the
    // question, the program stays and the file keeps its old bytes.
    EXPECT_FALSE(MayLeaveSettingsFile(p.context));
    ASSERT_EQ(p.ui.messages.size(), 2u);
    EXPECT_EQ(p.ui.messages[1].caption, "Velmora error");
    EXPECT_EQ(p.ui.messages[1].text, "Cannot write the file " + Q(job) + ":\nPermission denied");
    EXPECT_EQ(test::ReadFile(job), saved);
    EXPECT_EQ(test::CountEntries(p.temporary.Root()), 0);
}

TEST(SettingsFiles, NoQuestionWithoutAFileUnderQuitOrWithWarningsOff) {
    Program p;
    EXPECT_TRUE(MayLeaveSettingsFile(p.context));
    SaveSettingsFile(p.context, Q(p.tree.Path("job.vmp")), true);
    p.model.Job.Filter = "*.changed";
    // With Quit set no question is asked, even though the filter changed.
    p.model.Quit = true;
    EXPECT_TRUE(MayLeaveSettingsFile(p.context));
    p.model.Quit = false;
    p.settings.WarnChanged = false;
    EXPECT_TRUE(MayLeaveSettingsFile(p.context));
    EXPECT_TRUE(p.ui.messages.empty());
}

}  // namespace
}  // namespace velmora
