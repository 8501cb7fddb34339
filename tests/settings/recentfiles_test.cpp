/*
 * Tests how AddRecentFile and RebuildRecentFiles keep the model's fixed number of recent-file
 * slots, with empty slots trailing, and how the current settings file and the window title follow.
 */
#include "settings/recentfiles.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// The list's length is the slot count the adding and rebuilding functions keep.
MainWindowModel WithSlots(int count) {
    MainWindowModel model;
    for (int i = 0; i < count; ++i) {
        model.RecentFiles.append(QString());
    }
    return model;
}

TEST(RecentFiles, AddingMovesToTheTopWithoutDuplicatesIgnoringCase) {
    MainWindowModel model = WithSlots(4);
    AddRecentFile(model, "/jobs/a.vmp", true);
    AddRecentFile(model, "/jobs/b.vmp", true);
    AddRecentFile(model, "/JOBS/A.vmp", true);
    EXPECT_EQ(model.RecentFiles, QStringList({"/JOBS/A.vmp", "/jobs/b.vmp", "", ""}));
    EXPECT_EQ(model.CurrentSettingsFile, "/JOBS/A.vmp");
    EXPECT_EQ(model.Title, "Velmora - A.vmp");
    AddRecentFile(model, "/JOBS/A.vmp", true);
    EXPECT_EQ(model.RecentFiles, QStringList({"/JOBS/A.vmp", "/jobs/b.vmp", "", ""}));
}

TEST(RecentFiles, AFullListDropsTheOldest) {
    MainWindowModel model = WithSlots(4);
    for (const char* name : {"/1.vmp", "/2.vmp", "/3.vmp", "/4.vmp", "/5.vmp"}) {
        AddRecentFile(model, name, false);
    }
    EXPECT_EQ(model.RecentFiles, QStringList({"/5.vmp", "/4.vmp", "/3.vmp", "/2.vmp"}));
    EXPECT_EQ(model.Title, "Velmora");  // no title change was asked for
}

TEST(RecentFiles, RebuildKeepsTheCurrentFileAndTitle) {
    MainWindowModel model = WithSlots(3);
    AddRecentFile(model, "/a.vmp", true);
    AddRecentFile(model, "/b.vmp", true);
    // Empty entries are dropped and the rest moved up, with empty strings padding to the slot
    // count; the current file and the title stay even when the list no longer names them.
    RebuildRecentFiles(model, {"/b.vmp", "", "/c.vmp"});
    EXPECT_EQ(model.RecentFiles, QStringList({"/b.vmp", "/c.vmp", ""}));
    RebuildRecentFiles(model, {"", "", ""});
    EXPECT_EQ(model.RecentFiles, QStringList({"", "", ""}));
    EXPECT_EQ(model.CurrentSettingsFile, "/b.vmp");
    EXPECT_EQ(model.Title, "Velmora - b.vmp");
}

}  // namespace
}  // namespace velmora
