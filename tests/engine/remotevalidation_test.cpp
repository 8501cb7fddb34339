// A scan's checks of a root on another machine, reached through a stand-in for ssh
// (tests/remote/fake-ssh.sh) set as RemoteShell, that runs the built velmo-agent here.
#include <gtest/gtest.h>

#include "engine/scandriver.h"
#include "platform/namecodec.h"
#include "rowfixture.h"
#include "scriptedinteraction.h"
#include "temptree.h"
#include "testprograms.h"

namespace velmora {
namespace {

QString Program(const char* name) {
    return QString::fromStdString(remote::test::TestProgram(name));
}

TEST(RemoteValidation, ARemoteRootIsCheckedThroughItsAgent) {
    test::TempTree tree;
    tree.File("src/a.txt").File("tgt/b.txt");
    const QString src = DecodeName(tree.Path("src"));
    const QString tgt = DecodeName(tree.Path("tgt"));
    struct Case {
        QString source;
        QString target;
        QString agent;  // empty: the built agent
        QString caption;
        QString textStart;  // empty: no message, the scan completes
        MessageIcon icon = MessageIcon::Error;
    };
    const Case cases[] = {
        {"ssh://testhost" + src, tgt, {}, {}, {}},
        {src, "someone@testhost:" + tgt, {}, {}, {}},
        {"ssh://testhost" + src + "/gone",
         tgt,
         {},
         "Source folder not found",
         "ssh://testhost" + src + "/gone\n\nContinue?",
         MessageIcon::Warning},
        {src, "ssh://testhost" + tgt, DecodeName(tree.Path("no-agent")), "Target folder not found",
         "testhost: "},
        {"ssh://testhost:70000" + src,
         tgt,
         {},
         "Source folder not found",
         "ssh://testhost:70000" + src + ": \"70000\" is not a port (1 to 65535)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source.toStdString() + " " + c.target.toStdString());
        test::ScriptedInteraction ui;
        ui.answers = {ButtonNo};
        ScanDriver driver(ui);
        driver.Options.RemoteShell = u'"' + Program("fake-ssh.sh") + u'"';
        driver.Options.RemoteAgent = c.agent.isEmpty() ? Program("velmo-agent") : c.agent;
        CompareJob job;
        job.Source = c.source;
        job.Target = c.target;
        driver.CompareClick(job);
        if (c.caption.isEmpty()) {
            EXPECT_TRUE(ui.messages.empty());
            EXPECT_TRUE(driver.LastScanCompleted);
            // a.txt on the source only, b.txt on the target only.
            EXPECT_EQ(driver.Results.RowList.size(), 2u);
            continue;
        }
        EXPECT_FALSE(driver.LastScanCompleted);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].caption, c.caption);
        EXPECT_TRUE(ui.messages[0].text.startsWith(c.textStart))
            << ui.messages[0].text.toStdString();
        EXPECT_EQ(ui.messages[0].icon, c.icon);
    }
}

TEST(RemoteValidation, TheDriveReadyCheckDoesNotApplyToARemoteRoot) {
    // With "Dir exists" off nothing reaches the other machine before the walk; "host:path" is
    // not looked up on this machine's disks, so "Drive not ready" does not come up.
    test::TempTree tree;
    tree.File("tgt/b.txt");
    test::ScriptedInteraction ui;
    ScanDriver driver(ui);
    driver.Options.DirReady = false;
    driver.Options.RemoteShell = u'"' + Program("fake-ssh.sh") + u'"';
    driver.Options.RemoteAgent = Program("velmo-agent");
    CompareJob job;
    job.Source = "testhost:" + DecodeName(tree.Path("tgt"));
    job.Target = DecodeName(tree.Path("tgt"));
    driver.CompareClick(job);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(driver.LastScanCompleted);
    // The remote side was walked: its one file is there.
    EXPECT_EQ(driver.Results.SourceMap->Size(), 1u);
}

}  // namespace
}  // namespace velmora
