// "velmo --data-folders" run from copies of the program placed as a build tree, an install under
// a prefix, and both at once would place it.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <vector>

#include "temptree.h"

namespace velmora {
namespace {

struct Placement {
    const char* name;
    std::vector<const char*> files;  // made in the prefix
    const char* report;              // "<p>" stands for the prefix
};

class DataFolderReportTest : public ::testing::TestWithParam<Placement> {};

TEST_P(DataFolderReportTest, NamesTheFoldersTheProgramUses) {
    const Placement& placement = GetParam();
    test::TempTree prefix;
    prefix.Dir("bin");
    for (const char* file : placement.files) {
        prefix.File(file, "<html></html>");
    }
    const QString program = QString::fromStdString(prefix.Path("bin/velmo"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELMO_PATH), program));
    QProcess velmo;
    velmo.start(program, {QStringLiteral("--data-folders")});
    ASSERT_TRUE(velmo.waitForFinished(60000));
    EXPECT_EQ(velmo.exitCode(), 0);
    EXPECT_EQ(QString::fromLocal8Bit(velmo.readAllStandardOutput()),
              QString::fromLatin1(placement.report)
                  .replace(QStringLiteral("<p>"), QString::fromStdString(prefix.Root())));
}

// A help folder without its index page is passed over; every styles folder is offered.
INSTANTIATE_TEST_SUITE_P(
    Placements, DataFolderReportTest,
    ::testing::Values(
        Placement{"Nothing", {}, "help: not found\nstyles: not found\n"},
        Placement{"Installed",
                  {"share/velmora/help/index.html", "share/velmora/styles/a.qss"},
                  "help: <p>/share/velmora/help\nstyles: <p>/share/velmora/styles\n"},
        Placement{"BesideAndInstalled",
                  {"bin/help/index.html", "bin/styles/a.qss", "share/velmora/help/index.html",
                   "share/velmora/styles/b.qss"},
                  "help: <p>/bin/help\nstyles: <p>/bin/styles\nstyles: <p>/share/velmora/styles\n"},
        Placement{"HelpFolderWithoutPages",
                  {"bin/help/notes.html", "bin/styles/a.qss", "share/velmora/help/index.html"},
                  "help: <p>/share/velmora/help\nstyles: <p>/bin/styles\n"}),
    [](const ::testing::TestParamInfo<Placement>& info) { return info.param.name; });

}  // namespace
}  // namespace velmora
