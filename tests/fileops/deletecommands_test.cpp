/*
 * Drives the delete commands through the file-operations fixture. Each test builds small src and
 * tgt trees, scans them and presets the answers the fake UI will give. It then runs one command
 * and checks the files left on disk, the questions the UI recorded, the log and the progress
 * captions. The trash tests point XDG_DATA_HOME into the fixture's tree and unset it straight
 * after the command, because the variable is shared by the whole process.
 */
#include "fileops/deletecommands.h"

#include <gtest/gtest.h>

#include "fileopsfixture.h"

namespace velmora {
namespace {

// With two items (a.txt on each side) the table expects a threshold of 1 to ask and 5 not to; 0
// does not ask either. With UseAPI the question appears only when ShowScr is also set.
TEST(DeleteCommands, CountQuestionTable) {
    struct Case {
        int minDele;
        bool useApi, showScr;
        const char* question;  // nullptr: no question
    };
    const Case cases[] = {
        {1, false, false, "OK to delete 2 item(s)?"},
        {5, false, false, nullptr},
        {0, false, false, nullptr},
        {1, true, false, nullptr},
        {1, true, true, "OK to delete 2 item(s)?"},
    };
    for (const Case& c : cases) {
        test::FileOpsFixture f;
        setenv("XDG_DATA_HOME", f.tree.Path("data").c_str(), 1);
        f.tree.File("src/a.txt", "s").File("tgt/a.txt", "t").Mtime("tgt/a.txt", 1700000000);
        f.settings.MinDele = c.minDele;
        f.settings.UseAPI = c.useApi;
        f.settings.ShowScr = c.showScr;
        f.settings.AutoScan = false;
        f.Scan();
        // Yes is queued even for the cases that ask nothing, so every case ends with both files
        // deleted.
        f.ui.answers = {ButtonYes};
        f.deletion.DeleteBinClick();
        unsetenv("XDG_DATA_HOME");
        if (c.question == nullptr) {
            EXPECT_TRUE(f.ui.messages.empty()) << c.minDele;
        } else {
            ASSERT_EQ(f.ui.messages.size(), 1u);
            EXPECT_EQ(f.ui.messages[0].caption, "Velmora");
            EXPECT_EQ(f.ui.messages[0].text, c.question);
            EXPECT_EQ(f.ui.messages[0].icon, MessageIcon::Question);
        }
        EXPECT_FALSE(f.Exists("src/a.txt"));
        EXPECT_FALSE(f.Exists("tgt/a.txt"));
        // To the trash with the shell way, permanently with direct calls.
        EXPECT_EQ(f.Exists("data/Trash/files/a.txt"), !c.useApi);
    }
}

// One item: the question stays the first line, the item's full path follows it.
TEST(DeleteCommands, TheQuestionNamesASingleItem) {
    struct Case {
        const char* name;
        const char* side;  // the tree that holds the file
        // A pointer to member, so the same loop body runs either DeleteSourceClick or
        // DeleteBinClick.
        void (DeleteCommands::*command)();
    };
    // The second name holds characters that markup treats specially; the expected text still uses
    // the path exactly as the fixture's Shown gives it.
    const Case cases[] = {
        {"a.txt", "src", &DeleteCommands::DeleteSourceClick},
        {"b <&>.txt", "tgt", &DeleteCommands::DeleteBinClick},
    };
    for (const Case& c : cases) {
        test::FileOpsFixture f;
        setenv("XDG_DATA_HOME", f.tree.Path("data").c_str(), 1);
        const std::string item = std::string(c.side) + "/" + c.name;
        f.tree.File(item, "x");
        f.settings.AutoScan = false;
        f.Scan();
        // No keeps the file, so each case checks only the wording of the question.
        f.ui.answers = {ButtonNo};
        (f.deletion.*c.command)();
        unsetenv("XDG_DATA_HOME");
        ASSERT_EQ(f.ui.messages.size(), 1u) << c.name;
        EXPECT_EQ(f.ui.messages[0].text, "OK to delete 1 item(s)?\n" + f.Shown(item)) << c.name;
        EXPECT_TRUE(f.Exists(item)) << c.name;
    }
}

TEST(DeleteCommands, NoToTheQuestionTouchesNothing) {
    test::FileOpsFixture f;
    f.tree.File("src/a.txt");
    f.Scan();
    // The rows are counted before the command so the test can tell that declining leaves the
    // results list unchanged.
    const auto rows = f.driver.Results.RowList.size();
    f.ui.answers = {ButtonNo};
    f.deletion.EraseClick();
    EXPECT_TRUE(f.Exists("src/a.txt"));
    EXPECT_TRUE(f.ui.progressStates.empty());
    EXPECT_EQ(f.driver.Results.RowList.size(), rows);
}

TEST(DeleteCommands, FilesFirstThenFoldersDeepestFirst) {
    test::FileOpsFixture f;
    f.tree.File("tgt/a/b/f.txt").File("tgt/A/keep.txt");
    f.settings.UseAPI = true;
    f.settings.LogAll = true;
    // With LogTime and LogStat off, the log holds only the Deleting entries and the separator.
    // They appear in the order carried out: the file, then a/b, then a.
    f.settings.LogTime = false;
    f.settings.LogStat = false;
    f.settings.LogFile = f.Q("log.txt");
    f.Scan();
    // Only the rows of a, a/b and the file are selected, so A and its file are not part of the
    // command.
    f.SelectOnly({"a/ <DIR>", "a/b/ <DIR>", "a/b/f.txt"});
    f.deletion.EraseTargetClick();
    const auto shown = [&](const char* item) { return f.Shown(item).toStdString(); };
    EXPECT_EQ(f.Read("log.txt"),
              "\r\nDeleting: " + shown("tgt/a/b/f.txt") + "\r\n\r\nDeleting: " + shown("tgt/a/b") +
                  "\r\n\r\nDeleting: " + shown("tgt/a") + "\r\n-----------------------\r\n");
    EXPECT_TRUE(f.Exists("tgt/A/keep.txt"));  // a folder differing only in case is another one
    EXPECT_EQ(f.ui.progressStates.back().caption, "Deleting directories");
}

TEST(DeleteCommands, DeleteFromSourceOnTargetOnlyRowsDeletesNothingButLogs) {
    test::FileOpsFixture f;
    f.tree.File("tgt/t.txt");
    f.settings.UseAPI = true;
    f.settings.LogFile = f.Q("log.txt");
    f.settings.LogTime = false;
    f.settings.LogStat = false;
    f.Scan();
    // The only row exists on the target alone, so the command deletes nothing, yet the run is
    // still logged with its separator.
    f.deletion.DeleteSourceClick();
    EXPECT_TRUE(f.Exists("tgt/t.txt"));
    EXPECT_EQ(f.Read("log.txt"), "-----------------------\r\n");
}

TEST(DeleteCommands, ALinkToAFolderOutsideSurvivesAnEliminateOfItsFolder) {
    test::FileOpsFixture f;
    f.tree.File("outside/precious.txt", "p").File("tgt/dir/file.txt");
    f.tree.Symlink("tgt/dir/link", f.tree.Path("outside"));
    f.settings.UseAPI = true;
    f.Scan();
    // The folder holds a link to outside and a plain file; erasing it removes the link itself, not
    // the folder it points to.
    f.deletion.EraseTargetClick();
    EXPECT_FALSE(f.Exists("tgt/dir"));
    EXPECT_EQ(f.Read("outside/precious.txt"), "p");
}

}  // namespace
}  // namespace velmora
