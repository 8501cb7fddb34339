// The commands on trees of another machine: reached through velmo-agent over a pipe (the stand-in
// for ssh) and through a real OpenSSH server, they leave the trees as the same commands do here.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "fileops/remoteroots.h"
#include "fileopsfixture.h"
#include "hangwatch.h"
#include "platform/fileitems.h"
#include "rowfixture.h"
#include "sshdsuite.h"
#include "testprograms.h"

namespace velmora {
namespace {

// kNew is 1000 seconds after kOld, so a file given kNew is the newer of a pair.
constexpr int64_t kOld = 1700000000;
constexpr int64_t kNew = kOld + 1000;
// The name's bytes are not valid UTF-8, so copies must carry such a name across unchanged as
// bytes.
const std::string kNotUtf8 = "caf\xe9.txt";

QString Program(const char* name) {
    return QString::fromStdString(remote::test::TestProgram(name));
}

// What every copy must keep: bytes, nanosecond time, permission bits; links stay links.
void ExpectSameItem(const test::FileOpsFixture& f, const std::string& a, const std::string& b) {
    SCOPED_TRACE(a + " / " + b);
    const ItemStatus sa = StatItem(f.tree.Path(a));
    const ItemStatus sb = StatItem(f.tree.Path(b));
    ASSERT_EQ(sa.kind, sb.kind);
    EXPECT_EQ(sa.mtime, sb.mtime);
    // For links only the target text is compared, after the kind and the time; a link's mode and
    // contents are not checked.
    if (sa.kind == ItemKind::Symlink) {
        std::string ta;
        std::string tb;
        ReadLinkAt(AT_FDCWD, f.tree.Path(a), 0, ta);
        ReadLinkAt(AT_FDCWD, f.tree.Path(b), 0, tb);
        EXPECT_EQ(ta, tb);
        return;
    }
    // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type bits.
    EXPECT_EQ(sa.mode & 07777, sb.mode & 07777);
    EXPECT_EQ(f.Read(a), f.Read(b));
}

// Odd names, a link, a nested folder, a newer and an older file, and what only the target has.
void MakeTrees(test::FileOpsFixture& f) {
    f.tree.File("src/a b.txt", "new")
        .Mtime("src/a b.txt", kNew, 123456789)
        .Chmod("src/a b.txt", 0640);
    f.tree.File("tgt/a b.txt", "old").Mtime("tgt/a b.txt", kOld);
    f.tree.File("src/" + kNotUtf8, "bytes").File("src/-lead", "dash");
    // A 600 KiB file two folders deep, reached also through the link to sub/deeper.
    f.tree.File("src/sub/deeper/leaf", std::string(600 * 1024, 'x'));
    f.tree.Symlink("src/link", "sub/deeper");
    // older.txt is newer on the target, and tgt/only and tgt/stale.txt exist only there, so a
    // mirror must keep the first and delete the other two.
    f.tree.File("tgt/older.txt", "target's").Mtime("tgt/older.txt", kNew);
    f.tree.File("src/older.txt", "source's").Mtime("src/older.txt", kOld);
    f.tree.File("tgt/only/inner.txt", "target only").File("tgt/stale.txt", "stale");
}

void ExpectMirrored(const test::FileOpsFixture& f) {
    for (const std::string name :
         {"a b.txt", kNotUtf8.c_str(), "-lead", "sub/deeper/leaf", "link"}) {
        ExpectSameItem(f, "src/" + name, "tgt/" + name);
    }
    EXPECT_EQ(f.Read("tgt/older.txt"), "target's");  // the newer target stays
    EXPECT_FALSE(f.Exists("tgt/only"));
    EXPECT_FALSE(f.Exists("tgt/stale.txt"));
    // On failure the collected failure texts are printed, one per line.
    EXPECT_EQ(f.context.FailureCount, 0) << f.context.FailureTexts.join(u'\n').toStdString();
}

struct Sides {
    const char* name;
    bool source;
    bool target;
};
// Each case names which sides are reached through the agent: the source only, the target only, or
// both.
const Sides kSides[] = {
    {"source remote", true, false}, {"target remote", false, true}, {"both remote", true, true}};

TEST(RemoteFileOps, MirrorLeavesTheTreesAsHereWhicheverSideIsRemote) {
    for (const Sides& sides : kSides) {
        SCOPED_TRACE(sides.name);
        test::FileOpsFixture f;
        MakeTrees(f);
        f.settings.UseAPI = true;
        f.ReachThroughAgent(sides.source, sides.target, Program("fake-ssh.sh"),
                            Program("velmo-agent"));
        f.Scan();
        // The scan must have read every folder on both sides before the mirror runs.
        ASSERT_EQ(f.driver.Results.UnreadablePrefixes.size(), 0u);
        f.update.MirrorClick();
        ExpectMirrored(f);
        // The rescan after it sees only the newer target.
        EXPECT_EQ(test::Symbols(f.driver.Results), "<");
    }
}

TEST(RemoteFileOps, ChangesSinceTheScanOnTheOtherMachineAreNeitherReplacedNorDeleted) {
    test::FileOpsFixture f;
    MakeTrees(f);
    f.settings.UseAPI = true;
    f.ReachThroughAgent(false, true, Program("fake-ssh.sh"), Program("velmo-agent"));
    f.Scan();
    // After the scan the target changes three ways. a b.txt gets new bytes and a time only 7 ns
    // after before. stale.txt is edited, and -lead appears where the scan saw nothing. The mirror
    // must refuse all three.
    f.tree.File("tgt/a b.txt", "edited meanwhile").Mtime("tgt/a b.txt", kOld, 7);
    f.tree.File("tgt/stale.txt", "edited too");
    f.tree.File("tgt/-lead", "made meanwhile");
    f.update.MirrorClick();
    EXPECT_EQ(f.Read("tgt/a b.txt"), "edited meanwhile");
    EXPECT_EQ(f.Read("tgt/stale.txt"), "edited too");
    EXPECT_EQ(f.Read("tgt/-lead"), "made meanwhile");
    // One failure per changed item, each text starting with the remote target folder.
    EXPECT_EQ(f.context.FailureCount, 3);
    const QString remoteTarget = QStringLiteral("ssh://testhost") + f.Q("tgt");
    for (const QString& text : f.context.FailureTexts) {
        EXPECT_TRUE(text.startsWith(remoteTarget)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("changed since the scan"))) << text.toStdString();
    }
    // Everything else went through.
    ExpectSameItem(f, "src/sub/deeper/leaf", "tgt/sub/deeper/leaf");
}

TEST(RemoteFileOps, ADroppedConnectionFailsTheItemAndTheRunAndLeavesNoPartialFile) {
    test::FileOpsFixture f;
    f.tree.File("src/big.bin", std::string(3 << 20, 'b')).File("src/zz-after.txt", "after");
    f.tree.File("tgt/big.bin", "the old one").Mtime("tgt/big.bin", kOld);
    f.settings.UseAPI = true;
    f.settings.ShowScr = true;
    f.ReachThroughAgent(false, true, Program("fake-ssh.sh"), Program("velmo-agent"));
    // The agent's input ends a megabyte into the copy.
    f.settings.Comparison.RemoteShell =
        u'"' + Program("fake-ssh.sh") + QStringLiteral("\" --cut 1000000");
    f.Scan();
    // The scan itself must still see both source files, big.bin and zz-after.txt.
    ASSERT_EQ(f.driver.Results.RowCount, 2);
    f.update.UpdateAllClick();
    EXPECT_EQ(f.Read("tgt/big.bin"), "the old one");
    // zz-after.txt is not copied, so the run ends at the lost connection instead of going on to
    // the next item.
    EXPECT_FALSE(f.Exists("tgt/zz-after.txt"));
    // No temporary stays beside it.
    EXPECT_EQ(test::CountEntries(f.tree.Path("tgt")), 1);
    EXPECT_GE(f.context.FailureCount, 1);
    ASSERT_FALSE(f.ui.messages.empty());
    EXPECT_EQ(f.ui.messages.back().caption, "Connection lost");
    EXPECT_TRUE(f.context.FailureTexts.join(u'\n').contains(QStringLiteral("connection lost")))
        << f.context.FailureTexts.join(u'\n').toStdString();
}

TEST(RemoteFileOps, CancelEndsACopyOverAConnectionThatHangs) {
    test::FileOpsFixture f;
    f.tree.File("src/big.bin", std::string(3 << 20, 'b'));
    f.tree.File("tgt/big.bin", "the old one").Mtime("tgt/big.bin", kOld);
    f.settings.UseAPI = true;
    f.ReachThroughAgent(false, true, Program("fake-ssh.sh"), Program("velmo-agent"));
    f.Scan();
    // Nothing more gets through a megabyte into the copy, and nothing says so.
    f.settings.Comparison.RemoteShell =
        u'"' + Program("fake-ssh.sh") + QStringLiteral("\" --stall 1000000");
    std::atomic<bool> done{false};
    // Stands in for the user, pressing Cancel every 100 ms until the command has returned.
    std::thread user([&] {
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            f.context.Progress.Cancel();
        }
    });
    // The command must return within 30 seconds although the connection never reports an error.
    EXPECT_TRUE(test::FinishesWithoutBlocking([&] { f.update.UpdateAllClick(); }, {},
                                              std::chrono::seconds(30)));
    done = true;
    user.join();
    EXPECT_EQ(f.Read("tgt/big.bin"), "the old one");
    EXPECT_EQ(test::CountEntries(f.tree.Path("tgt")), 1);
    EXPECT_GE(f.context.FailureCount, 1);
}

TEST(RemoteFileOps, ContentComparisonReadsTheOtherMachine) {
    test::FileOpsFixture f;
    f.tree.File("src/same", "identical").File("tgt/same", "identical");
    f.tree.File("src/diff", "abcdef").File("tgt/diff", "abcXef");
    f.tree.Symlink("src/l", "to/a").Symlink("tgt/l", "to/b");
    // Both file pairs get the same time, so any difference reported for them comes from their
    // bytes.
    for (const char* name : {"src/same", "tgt/same", "src/diff", "tgt/diff"}) {
        f.tree.Mtime(name, kOld);
    }
    f.job.IncEqual = true;
    f.ReachThroughAgent(false, true, Program("fake-ssh.sh"), Program("velmo-agent"));
    f.Scan();
    f.comparison.CompareAllClick();
    // The links were made a moment apart: their times may differ, their contents do.
    std::vector<QString> texts;
    // Only reports starting with Files different are kept; any others in the list are ignored.
    for (const DifferenceReport& report : f.ui.differences) {
        if (report.text.startsWith(QStringLiteral("Files different"))) {
            texts.push_back(report.text);
        }
    }
    // "abcdef" against "abcXef", then the links "to/a" against "to/b".
    const std::vector<QString> expected = {QStringLiteral("Files different at offset 3 = 0x3"),
                                           QStringLiteral("Files different at offset 3 = 0x3")};
    // Both pairs first differ at byte 3, counting from 0: d against X in the files, and a against
    // b after to/ in the links.
    EXPECT_EQ(texts, expected);
}

TEST(RemoteFileOps, OpeningItemsInProgramsHereRefusesNamingTheRemoteRoot) {
    // Runs once with the target reached through the agent and once fully local; only the remote
    // case must refuse.
    for (const bool remote : {true, false}) {
        test::FileOpsFixture f;
        f.tree.File("src/a:b.txt", "x");
        if (remote) {
            f.ReachThroughAgent(false, true, Program("fake-ssh.sh"), Program("velmo-agent"));
        }
        f.Scan();
        EXPECT_EQ(RefusedForRemoteRoot(f.context), remote);
        ASSERT_EQ(f.ui.messages.size(), remote ? 1u : 0u);
        EXPECT_EQ(f.context.FailureCount, remote ? 1 : 0);
        if (remote) {
            // The refusal message begins with the job's target, the root reached through the
            // agent.
            EXPECT_TRUE(f.ui.messages[0].text.startsWith(f.job.Target));
        }
    }
}

TEST(RemoteFileOps, AFolderOfThisMachineReachedThroughSshNeitherHoldsNorLiesInAnotherRoot) {
    struct Case {
        const char* why;
        const char* source;  // "tgt" or "src" with what lies below; the other side's root
        const char* target;
        bool sourceRemote;
    };
    const Case cases[] = {
        {"a local source inside the remote target", "tgt/src", "tgt", false},
        {"a local target inside the remote source", "src", "src/backup", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        test::FileOpsFixture f;
        f.tree.File("tgt/src/precious.txt", "p").File("src/a.txt", "a").Dir("src/backup");
        f.settings.UseAPI = true;
        f.ReachThroughAgent(c.sourceRemote, !c.sourceRemote, Program("fake-ssh.sh"),
                            Program("velmo-agent"));
        const QString remote = QStringLiteral("ssh://testhost");
        // Source and Target are set directly here, after ReachThroughAgent, to make the two roots
        // nest.
        f.job.Source = (c.sourceRemote ? remote : QString()) + f.Q(c.source);
        f.job.Target = (c.sourceRemote ? QString() : remote) + f.Q(c.target);
        f.update.MirrorClick();
        // The mirror must stop before pairing anything: no pairs, the nesting caption, the file in
        // tgt/src untouched, and nothing copied into src/backup.
        EXPECT_EQ(f.driver.Results.PairCount, 0);
        ASSERT_FALSE(f.ui.messages.empty());
        EXPECT_EQ(f.ui.messages[0].caption, "Directory inside another directory");
        EXPECT_EQ(f.Read("tgt/src/precious.txt"), "p");
        EXPECT_FALSE(f.Exists("src/backup/a.txt"));
    }
}

TEST(RemoteFileOps, ABindMountDoesNotHideThatARootOfThisMachineLiesInAnother) {
    test::FileOpsFixture f;
    f.tree.File("n/a/x", "x").File("n/a/sub/y", "y").Dir("bm");
    // The same folder under a second path that no link explains.
    if (::mount(f.tree.Path("n/a").c_str(), f.tree.Path("bm").c_str(), nullptr, MS_BIND, nullptr) !=
        0) {
        GTEST_SKIP() << "no bind mount here: " << ErrorText(errno);
    }
    // Detaches the bind mount when the test body ends, after failed assertions too.
    struct Unmount {
        std::string path;
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount{f.tree.Path("bm")};
    f.settings.UseAPI = true;
    f.ReachThroughAgent(false, true, Program("fake-ssh.sh"), Program("velmo-agent"));
    // Through bm the target is n/a itself, so the source n/a/sub lies inside it. A mirror there
    // would remove n/a/x, which must still exist afterwards.
    f.job.Source = f.Q("n/a/sub");
    f.job.Target = QStringLiteral("ssh://testhost") + f.Q("bm");
    f.update.MirrorClick();
    ASSERT_FALSE(f.ui.messages.empty());
    EXPECT_EQ(f.ui.messages[0].caption, "Directory inside another directory");
    EXPECT_EQ(f.Read("n/a/sub/y"), "y");
    EXPECT_EQ(f.Read("n/a/x"), "x");
}

class RemoteFileOpsSsh : public test::SshdSuite {
protected:
    // The fixture's sides through the real server.
    void ReachThroughSshd(test::FileOpsFixture& f, bool source, bool target) const {
        f.settings.Comparison.RemoteShell = Sshd().RemoteShell();
        f.settings.Comparison.RemoteAgent = Program("velmo-agent");
        const QString host = QStringLiteral("ssh://%1@127.0.0.1:%2")
                                 .arg(QString::fromStdString(Sshd().User()))
                                 .arg(Sshd().Port());
        if (source) {
            f.job.Source = host + f.Q("src");
        }
        if (target) {
            f.job.Target = host + f.Q("tgt");
        }
        f.commands.ApplySettings();
    }
};

TEST_F(RemoteFileOpsSsh, UpdateMirrorAndCompareThroughSsh) {
    for (const Sides& sides : kSides) {
        SCOPED_TRACE(sides.name);
        test::FileOpsFixture f;
        MakeTrees(f);
        f.tree.File("src/only-here/x", "x").Mtime("src/only-here/x", kOld);
        f.settings.UseAPI = true;
        ReachThroughSshd(f, sides.source, sides.target);
        f.Scan();
        // Update copies the newer and the missing items but leaves stale.txt, which only the
        // mirror that follows removes.
        f.update.UpdateAllClick();
        ExpectSameItem(f, "src/a b.txt", "tgt/a b.txt");
        ExpectSameItem(f, "src/only-here/x", "tgt/only-here/x");
        EXPECT_TRUE(f.Exists("tgt/stale.txt"));
        f.update.MirrorClick();
        ExpectMirrored(f);
        // Old differences are cleared and equal items included before the rescan, so only this
        // comparison's reports are counted.
        f.ui.differences.clear();
        f.job.IncEqual = true;
        f.Scan();
        f.comparison.CompareAllClick();
        // Only the newer target differs: its time and its bytes.
        ASSERT_EQ(f.ui.differences.size(), 2u);
        // The first report is for older.txt under the first source root the scan recorded.
        EXPECT_EQ(f.ui.differences[0].source,
                  f.driver.Results.LastSourceList.front() + QStringLiteral("/older.txt"));
    }
}

}  // namespace
}  // namespace velmora
