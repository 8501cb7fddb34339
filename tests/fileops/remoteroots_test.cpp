// Commands over a scan with a root on another machine: only the scan works there so far, so every
// command that would touch an item refuses before it does anything, and says so once.
#include "fileops/remoteroots.h"

#include <gtest/gtest.h>

#include "fileopsfixture.h"
#include "testprograms.h"

namespace velmora {
namespace {

// Converts the helper's std::string path into the QString that the settings fields take.
QString Program(const char* name) {
    return QString::fromStdString(remote::test::TestProgram(name));
}

TEST(RemoteRoots, EveryCommandOnARemoteSideRefusesBeforeItTouchesAnything) {
    struct Case {
        const char* name;
        std::function<void(test::FileOpsFixture&)> command;
    };
    const Case cases[] = {
        {"update", [](test::FileOpsFixture& f) { f.update.UpdateAllClick(); }},
        {"mirror", [](test::FileOpsFixture& f) { f.update.MirrorClick(); }},
        {"eliminate target", [](test::FileOpsFixture& f) { f.deletion.EraseTargetClick(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FileOpsFixture f;
        f.tree.File("src/new.txt", "new").File("tgt/stale.txt", "old");
        f.settings.UseAPI = true;
        f.settings.Comparison.RemoteShell = u'"' + Program("fake-ssh.sh") + u'"';
        f.settings.Comparison.RemoteAgent = Program("velmo-agent");
        // The remote root wraps the local tgt path, so the checks below can see through the local
        // file system anything a command would have changed.
        const QString remote = QStringLiteral("ssh://testhost") + f.Q("tgt");
        f.job.Target = remote;
        f.Scan();
        // The scan itself works over the remote root: the source-only file shows up as a row.
        ASSERT_NE(f.Row("new.txt"), nullptr);
        ASSERT_EQ(FirstRemoteRoot(f.driver.Results), remote);
        // Only messages shown by the command itself count towards the single expected message.
        f.ui.messages.clear();
        c.command(f);
        EXPECT_FALSE(f.Exists("tgt/new.txt"));
        EXPECT_EQ(f.Read("tgt/stale.txt"), "old");
        ASSERT_EQ(f.ui.messages.size(), 1u);
        EXPECT_TRUE(f.ui.messages[0].text.startsWith(remote))
            << f.ui.messages[0].text.toStdString();
        EXPECT_GE(f.context.FailureCount, 1);
    }
}

// A scan with only local roots reports no remote root, even with a colon in a file name, and
// Update then copies with no failure.
TEST(RemoteRoots, AScanOfLocalRootsOnlyIsNeverRefused) {
    test::FileOpsFixture f;
    f.tree.File("src/a:b.txt", "x");
    f.settings.UseAPI = true;
    f.Scan();
    EXPECT_TRUE(FirstRemoteRoot(f.driver.Results).isEmpty());
    f.update.UpdateAllClick();
    EXPECT_EQ(f.Read("tgt/a:b.txt"), "x");
    EXPECT_EQ(f.context.FailureCount, 0);
}

}  // namespace
}  // namespace velmora
