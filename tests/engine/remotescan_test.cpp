// A root on another machine, reached through a stand-in for ssh (tests/remote/fake-ssh.sh) that
// runs the built velmo-agent here: the walk gives the keys a walk of the same tree as a local
// root gives.
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/scanner.h"
#include "platform/daycount.h"
#include "platform/namecodec.h"
#include "scriptedinteraction.h"
#include "temptree.h"
#include "testprograms.h"

namespace velmora {
namespace {

struct RemoteScan {
    QStringList keys;
    // Time, size, attributes and nanoseconds of each entry, in key order.
    QStringList data;
    bool completed = false;
    QStringList unreadablePaths;
    QStringList unreadablePrefixes;
    int64_t entriesFound = 0;
    int64_t foldersRead = 0;
};

// Walks `root` as the source of a one-pair job whose source box holds `sourceBox`.
RemoteScan Scan(const QString& root, const QString& sourceBox, const QString& agent = {}) {
    CompareJob job;
    job.Source = sourceBox;
    job.Target = "/nowhere";
    const ParsedJob parsed = ParseJob(job);
    std::atomic<bool> cancel{false};
    ScanProgress progress(cancel);
    const EntryVisibility visibility(job, parsed);
    ScanContext context(visibility, true, CurrentUtcOffsetSeconds(), progress);
    context.Transport.remoteShell =
        u'"' + QString::fromStdString(remote::test::TestProgram("fake-ssh.sh")) + u'"';
    context.Transport.remoteAgent =
        agent.isEmpty() ? QString::fromStdString(remote::test::TestProgram("velmo-agent")) : agent;
    Scanner scanner(context);
    test::ScriptedInteraction ui;
    EntryMap map;
    RemoteScan result;
    result.completed = scanner.ScanSide(root, map, 0, false, ui);
    map.Finish();
    for (const EntryRecord& record : map) {
        result.keys.append(record.Key().toString());
        const EntryData& d = record.Data;
        result.data.append(QStringLiteral("%1 %2 %3 %4")
                               .arg(d.Time, 0, 'g', 17)
                               .arg(d.Size)
                               .arg(d.Attr)
                               .arg(d.Nanoseconds));
    }
    result.unreadablePaths = scanner.UnreadablePaths();
    result.unreadablePrefixes = scanner.UnreadablePrefixes();
    result.entriesFound = progress.EntriesFound;
    result.foldersRead = progress.FoldersRead;
    return result;
}

// Odd names, a link to a folder, a FIFO, a copy's temporary file and folders the job excludes.
void MakeOddTree(test::TempTree& tree) {
    tree.File("a b.txt", "hello").Mtime("a b.txt", 1600000000, 123456789).Chmod("a b.txt", 0640);
    tree.File("bad-\xff.txt").File("-lead").File("Makefile").File("makefile");
    tree.File("sub/inner.txt").File("sub/deeper/leaf").Dir("sub/empty");
    tree.File("sub/cache/skipped").File("cache/skipped").File("keep/cache/skipped");
    tree.File("keep/x.txt").File("excluded/y.txt");
    tree.Symlink("linkdir", "sub").Fifo("pipe").Fifo("sub/pipe2");
    tree.File(".a b.txt.velmora-Ab12Cd", "half a copy");
}

// A chain of folders far deeper than the agent's threads, with files and a left-out folder on
// the way.
void MakeDeepTree(test::TempTree& tree) {
    std::string path;
    for (int depth = 0; depth < 40; ++depth) {
        path += "d" + std::to_string(depth) + "/";
        tree.File(path + "f.txt", std::to_string(depth)).File(path + "cache/skipped");
    }
    tree.File("excluded/deep/y.txt");
}

// One folder with more entries than a batch on the wire, and many small folders beside them,
// each with a folder the job leaves out.
void MakeWideTree(test::TempTree& tree) {
    for (int i = 0; i < 5000; ++i) {
        tree.File("wide/file-" + std::to_string(i) + ".dat");
    }
    for (int i = 0; i < 300; ++i) {
        const std::string folder = "wide/sub-" + std::to_string(i) + "/";
        tree.File(folder + "a").File(folder + "cache/skipped").Dir(folder + "empty");
    }
    tree.File("excluded/wide/y.txt");
}

QString SourceBox(const QString& root) {
    // A bare name skips that folder everywhere, a full path the one folder.
    return root + "|cache;" + root + "/excluded";
}

class RemoteScanOfTree : public testing::TestWithParam<void (*)(test::TempTree&)> {};

TEST_P(RemoteScanOfTree, GivesTheKeysAndDataOfALocalScanOfTheSameTree) {
    test::TempTree tree;
    GetParam()(tree);
    const QString local = DecodeName(tree.Root());
    const RemoteScan expected = Scan(local, SourceBox(local));
    ASSERT_TRUE(expected.completed);
    ASSERT_FALSE(expected.keys.isEmpty());
    ASSERT_FALSE(expected.keys.join(u'\n').contains("excluded/"));
    ASSERT_FALSE(expected.keys.join(u'\n').contains("skipped"));
    for (const QString& root : {"ssh://testhost" + local, "someone@testhost:" + local}) {
        const RemoteScan scan = Scan(root, SourceBox(root));
        EXPECT_TRUE(scan.completed) << root.toStdString();
        EXPECT_EQ(scan.keys, expected.keys) << root.toStdString();
        EXPECT_EQ(scan.data, expected.data) << root.toStdString();
        EXPECT_TRUE(scan.unreadablePaths.isEmpty())
            << scan.unreadablePaths.join(u'\n').toStdString();
        EXPECT_EQ(scan.entriesFound, expected.entriesFound);
        EXPECT_EQ(scan.foldersRead, expected.foldersRead);
    }
}

INSTANTIATE_TEST_SUITE_P(Trees, RemoteScanOfTree,
                         testing::Values(&MakeOddTree, &MakeDeepTree, &MakeWideTree));

TEST(RemoteScan, TheOddTreeKeepsLinksAndLeavesOutPipesAndExcludedFolders) {
    test::TempTree tree;
    MakeOddTree(tree);
    const QString root = "ssh://testhost" + DecodeName(tree.Root());
    const RemoteScan scan = Scan(root, SourceBox(root));
    ASSERT_TRUE(scan.completed);
    EXPECT_TRUE(scan.keys.contains("linkdir"));
    EXPECT_FALSE(scan.keys.contains("pipe"));
    EXPECT_FALSE(scan.keys.contains("excluded/y.txt"));
}

TEST(RemoteScan, AMissingRootIsEmptyAndAnUnreachableOneIsReportedWithItsHost) {
    test::TempTree tree;
    const QString missing = "ssh://testhost" + DecodeName(tree.Path("missing"));
    const RemoteScan gone = Scan(missing, missing);
    EXPECT_TRUE(gone.completed);
    EXPECT_TRUE(gone.keys.isEmpty());
    EXPECT_TRUE(gone.unreadablePaths.isEmpty());

    const QString root = "ssh://testhost" + DecodeName(tree.Root());
    const RemoteScan unreachable = Scan(root, root, DecodeName(tree.Path("no-agent")));
    EXPECT_TRUE(unreachable.keys.isEmpty());
    ASSERT_EQ(unreachable.unreadablePaths.size(), 1);
    EXPECT_TRUE(unreachable.unreadablePaths[0].startsWith("testhost: "))
        << unreachable.unreadablePaths[0].toStdString();
    // The whole side is unknown: nothing of the other side may look new.
    EXPECT_EQ(unreachable.unreadablePrefixes, QStringList({""}));

    const QString badPort = "ssh://testhost:70000" + DecodeName(tree.Root());
    const RemoteScan refused = Scan(badPort, badPort);
    ASSERT_EQ(refused.unreadablePaths.size(), 1);
    EXPECT_TRUE(refused.unreadablePaths[0].startsWith(badPort + ": "));
}

TEST(RemoteScan, AConnectionThatDropsDuringTheWalkMakesTheWholeSideUnreadable) {
    test::TempTree tree;
    MakeWideTree(tree);
    // The agent's answers stop after a part of the listing, as when the connection breaks.
    const std::string agent = remote::test::TestProgram("velmo-agent");
    tree.File("cut-agent",
              "#!/bin/sh\n\"" + agent + "\" \"$@\" | dd bs=1 count=60000 status=none\n")
        .Chmod("cut-agent", 0755);
    const QString root = "ssh://testhost" + DecodeName(tree.Root());
    const RemoteScan scan = Scan(root, root, DecodeName(tree.Path("cut-agent")));
    ASSERT_EQ(scan.unreadablePaths.size(), 1) << scan.unreadablePaths.join(u'\n').toStdString();
    EXPECT_TRUE(scan.unreadablePaths[0].startsWith("testhost: "))
        << scan.unreadablePaths[0].toStdString();
    // The whole side is unknown, whatever was read of it before the break.
    EXPECT_EQ(scan.unreadablePrefixes, QStringList({""}));
}

TEST(RemoteScanAsUnprivileged, UnreadableFoldersAreReportedWithHostAndPath) {
    ASSERT_NE(geteuid(), 0u) << "run this test as an unprivileged user";
    test::TempTree tree;
    tree.File("open/a.txt").File("locked/b.txt").File("open/names-only/c.txt");
    tree.Chmod("locked", 0).Chmod("open/names-only", 0444);
    const QString path = DecodeName(tree.Root());
    const QString root = "ssh://testhost" + path;
    const RemoteScan scan = Scan(root, root);
    EXPECT_TRUE(scan.completed);
    QStringList prefixes = scan.unreadablePrefixes;
    prefixes.sort();
    EXPECT_EQ(prefixes, QStringList({"locked/", "open/names-only/"}));
    QStringList paths = scan.unreadablePaths;
    paths.sort();
    // Named below the root as the job writes it.
    EXPECT_EQ(paths, QStringList({root + "/locked: Permission denied",
                                  root + "/open/names-only: Permission denied"}));
    EXPECT_TRUE(scan.keys.contains("locked/ <DIR>"));
    EXPECT_TRUE(scan.keys.contains("open/a.txt"));
}

}  // namespace
}  // namespace velmora
