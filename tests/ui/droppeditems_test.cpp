/*
 * Checks how dropped paths become a job's folders and settings file, and how those folders go into
 * a job's Source and Target strings. CollectDropped is given absolute paths from a temporary tree.
 * AddDroppedDirectories is given a job with hand-written fields, and the strings it leaves are
 * compared.
 */
#include "ui/droppeditems.h"

#include <gtest/gtest.h>

#include "temptree.h"

namespace velmora {
namespace {

// Absolute path of an entry in the temporary tree, in the form a drop gives it.
QString Q(const test::TempTree& tree, const std::string& relative) {
    return QString::fromStdString(tree.Path(relative));
}

TEST(DroppedItems, FilesGiveTheirFolderOnceAndASettingsFileEndsTheLook) {
    test::TempTree tree;
    tree.File("A/x.txt").File("A/y.txt").Dir("B").File("job.VMP").Dir("C");
    DroppedItems dropped = CollectDropped({Q(tree, "A/x.txt"), Q(tree, "A/y.txt")});
    EXPECT_EQ(dropped.directories, QStringList({Q(tree, "A")}));
    EXPECT_TRUE(dropped.settingsFile.isEmpty());
    // C comes after the settings file and is not collected, so only B is left.
    dropped = CollectDropped({Q(tree, "B"), Q(tree, "job.VMP"), Q(tree, "C")});
    EXPECT_EQ(dropped.settingsFile, Q(tree, "job.VMP"));
    EXPECT_EQ(dropped.directories, QStringList({Q(tree, "B")}));
    dropped = CollectDropped({Q(tree, "B/gone/deeper")});  // the nearest existing folder
    EXPECT_EQ(dropped.directories, QStringList({Q(tree, "B")}));
}

TEST(DroppedItems, AddingReplacesOrAppendsAndNormalises) {
    CompareJob job;
    // Folders before '|' are separated by ';', and the excluded folder follows '|'.
    job.Source = "/a;/b|/a/tmp";
    job.Target = "/t/;;";
    // Replacing keeps the part after '|', and the untouched Target still loses its trailing '/'
    // and empty entries.
    AddDroppedDirectories(job, DropTarget::Sources, {"/new"}, true);
    EXPECT_EQ(job.Source, "/new|/a/tmp");
    EXPECT_EQ(job.Target, "/t");
    job.Source = "/a;/b|/a/tmp";
    AddDroppedDirectories(job, DropTarget::Sources, {"/new"}, false);
    EXPECT_EQ(job.Source, "/a;/b;/new|/a/tmp");
    // The dropped folder goes after the '|' of Target.
    AddDroppedDirectories(job, DropTarget::ExcludedFromTarget, {"/t/skip"}, false);
    EXPECT_EQ(job.Target, "/t|/t/skip");
}

}  // namespace
}  // namespace velmora
