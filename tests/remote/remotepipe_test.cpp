// The agent through a pipe: a stand-in for ssh (fake-ssh.sh) runs the built velmo-agent here.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/copytemporary.h"
#include "platform/descriptor.h"
#include "platform/dirlisting.h"
#include "platform/fileio.h"
#include "platform/fileitems.h"
#include "remotechecks.h"
#include "testprograms.h"

namespace velmora::remote::test {
namespace {

using velmora::test::TempTree;

// Each test gets a fresh odd tree from SetUp and reaches velmo-agent through fake-ssh.sh rather
// than through a network.
class RemotePipe : public ::testing::Test {
protected:
    void SetUp() override { MakeOddTree(tree); }

    // The script path is quoted so that the shell string still splits into the right words if the
    // path holds blanks. shellOptions are passed to the script after it, and an empty agent means
    // the built velmo-agent.
    RemoteHost Host(const QString& shellOptions = {}, const QString& agent = {}) const {
        RemoteHost host;
        host.host = QStringLiteral("testhost");
        host.remoteShell = Quoted(TestProgram("fake-ssh.sh")) + u' ' + shellOptions;
        host.remoteAgent =
            agent.isEmpty() ? QString::fromStdString(TestProgram("velmo-agent")) : agent;
        return host;
    }

    // Connected and serving the tree.
    void Open(RemoteConnection& connection) const {
        // Serve only works on a connected agent, so Connect comes first.
        RemoteResult result = connection.Connect();
        ASSERT_TRUE(result.Succeeded()) << result.message.toStdString();
        result = connection.Serve(tree.Root());
        ASSERT_TRUE(result.Succeeded()) << result.message.toStdString();
    }

    static QString Quoted(const std::string& path) {
        return u'"' + QString::fromStdString(path) + u'"';
    }

    QString Root() const { return QString::fromStdString(tree.Root()); }

    TempTree tree;
};

// With both ends built here, the highest protocol is agreed and the agent reports its name with
// the build's version.
TEST_F(RemotePipe, ScanReadAndWriteKeepNamesTimesModesAndBytes) {
    RemoteConnection connection(Host());
    Open(connection);
    EXPECT_EQ(connection.Protocol(), kHighestProtocol);
    EXPECT_EQ(connection.AgentProgram(), "velmo-agent " VELMORA_VERSION);
    ExpectEveryRequestOnOddTree(connection, tree);
}

// The relay writes its pid to pidFile, which the callback below reads so it can kill that process
// in the middle of a write.
TEST_F(RemotePipe, ADroppedConnectionDuringAWriteLeavesTheOldFileAndNoTemporary) {
    TempTree relay;
    const std::string pidFile = relay.Path("relay.pid");
    RemoteConnection connection(Host(QStringLiteral("--relay ") + Quoted(pidFile)));
    Open(connection);
    // 4 << 20 is 4194304 bytes. The cut fires once the handed-out count reaches 2 << 20 = 2097152,
    // about half way, and the cut flag keeps it to a single kill because afterBlock runs after
    // every block.
    const std::string bytes = PatternBytes(4 << 20);
    bool cut = false;
    // Half way through, the relay that carries the agent's input is killed.
    const auto cutHalfWay = [&](int64_t handedOut) {
        if (!cut && handedOut >= (2 << 20)) {
            cut = true;
            std::ifstream in(pidFile);
            pid_t relayPid = 0;
            in >> relayPid;
            ASSERT_GT(relayPid, 0);
            ::kill(relayPid, SIGKILL);
        }
    };
    const RemoteResult result = connection.Write("a b.txt", static_cast<int64_t>(bytes.size()),
                                                 {1, 0}, 0644, {}, SourceOf(bytes, cutHalfWay));
    EXPECT_TRUE(cut);
    // The lost pipe is reported as ConnectionLost, and the message starts with the host name.
    EXPECT_EQ(result.failure, RemoteFailure::ConnectionLost);
    EXPECT_TRUE(result.message.startsWith(QStringLiteral("testhost: connection lost")))
        << result.message.toStdString();
    // The new bytes never replaced the target, so its old twelve bytes remain.
    EXPECT_EQ(velmora::test::ReadFile(tree.Path("a b.txt")), "hello remote");
    const FileDescriptor root(::open(tree.Root().c_str(), O_PATH | O_DIRECTORY));
    // The only copy temporary left is the one MakeOddTree planted, so the interrupted write left
    // none of its own.
    EXPECT_EQ(CopyTemporariesIn(root.Get()), std::vector<std::string>{".a b.txt.velmora-Ab12Cd"});
    // Every later request fails the same way.
    ItemState state;
    // Once the connection is lost it stays lost; a later request does not reconnect.
    EXPECT_EQ(connection.Stat("a b.txt", state).failure, RemoteFailure::ConnectionLost);
}

// Each kind of request is tried on paths that leave the root, are not in plain form, or pass
// through the "linkdir" symbolic link, and each must fail with the expected failure kind and exact
// message.
TEST_F(RemotePipe, PathsOutsideTheTreeOrThroughLinksAreRefusedByName) {
    RemoteConnection connection(Host());
    Open(connection);
    const QString root = Root();
    const auto stat = [&](const std::string& path) {
        ItemState state;
        return connection.Stat(path, state);
    };
    const auto read = [&](const std::string& path) {
        ReadRecord record;
        return ReadInto(connection, path, record);
    };
    const std::string one = "x";
    const auto write = [&](const std::string& path) {
        return connection.Write(path, 1, {1, 0}, 0644, {}, SourceOf(one));
    };
    const auto link = [&](const std::string& path) {
        return connection.MakeLink(path, "target", {1, 0}, {});
    };
    const auto setMode = [&](const std::string& path) { return connection.SetMode(path, 0600); };
    const auto scan = [&](const std::string& path) {
        ScanRecord record;
        return connection.Scan(path, kScanSubfolders, record);
    };
    const auto remove = [&](const std::string& path) { return connection.Remove(path); };
    struct Case {
        std::function<RemoteResult(const std::string&)> request;
        std::string path;
        RemoteFailure failure;
        QString message;
    };
    // Refused paths are quoted as given and not resolved; link failures name the resolved
    // "linkdir" under the root.
    const QString outside = QStringLiteral("\" is not a path inside ") + root;
    const QString linked = QStringLiteral("testhost:") + root + QStringLiteral("/linkdir");
    // "sub/./x" and "sub//inner.txt" point inside the tree but are still refused, so only plain
    // relative paths are accepted. The case built with length 10 keeps its embedded NUL byte, and
    // an empty path is refused for Remove and SetMode even though Stat accepts it below.
    const Case cases[] = {
        {stat, "../escape", RemoteFailure::PathRefused, "testhost: \"../escape" + outside},
        {read, "/etc/passwd", RemoteFailure::PathRefused, "testhost: \"/etc/passwd" + outside},
        {write, "../escape.txt", RemoteFailure::PathRefused, "testhost: \"../escape.txt" + outside},
        {write, "sub/./x", RemoteFailure::PathRefused, "testhost: \"sub/./x" + outside},
        {stat, "sub//inner.txt", RemoteFailure::PathRefused,
         "testhost: \"sub//inner.txt" + outside},
        {read, std::string("a b.txt\0/x", 10), RemoteFailure::PathRefused,
         QStringLiteral("testhost: \"a b.txt") + QChar(0) + "/x" + outside},
        {remove, "", RemoteFailure::PathRefused, "testhost: \"" + outside},
        {setMode, "", RemoteFailure::PathRefused, "testhost: \"" + outside},
        {setMode, "../sub", RemoteFailure::PathRefused, "testhost: \"../sub" + outside},
        {link, "/tmp/x", RemoteFailure::PathRefused, "testhost: \"/tmp/x" + outside},
        {read, "linkdir/inner.txt", RemoteFailure::LinkInPath,
         linked + ": is a symbolic link, not a folder"},
        {write, "linkdir/new.txt", RemoteFailure::LinkInPath,
         linked + ": is a symbolic link, not a folder"},
        {scan, "linkdir", RemoteFailure::LinkInPath, linked + ": is a symbolic link, not a folder"},
        {link, "linkdir/new", RemoteFailure::LinkInPath,
         linked + ": is a symbolic link, not a folder"},
        {setMode, "linkdir/inner.txt", RemoteFailure::LinkInPath,
         linked + ": is a symbolic link, not a folder"},
        {read, "missing.txt", RemoteFailure::System,
         "testhost:" + root + "/missing.txt: " + ErrorMessage(ENOENT)},
        {read, "sub", RemoteFailure::System, "testhost:" + root + "/sub: " + ErrorMessage(EISDIR)},
        {read, "pipe", RemoteFailure::System,
         "testhost:" + root + "/pipe: " + ErrorMessage(EINVAL)},
        {write, "sub", RemoteFailure::System, "testhost:" + root + "/sub: " + ErrorMessage(EISDIR)},
    };
    for (const Case& c : cases) {
        const RemoteResult result = c.request(c.path);
        EXPECT_EQ(result.failure, c.failure) << c.path;
        EXPECT_EQ(result.message, c.message) << c.path;
    }
    // None of the refused writes, links or mode changes reached the disk: nothing escaped the
    // root, nothing was created under "sub" through "linkdir", and "sub/inner.txt" keeps mode
    // 0644.
    EXPECT_FALSE(FileExists(tree.Path("../escape.txt")));
    EXPECT_FALSE(FileExists(tree.Path("sub/new.txt")));
    EXPECT_FALSE(FileExists(tree.Path("sub/new")));
    EXPECT_EQ(StatItem(tree.Path("sub/inner.txt")).mode & 07777, 0644u);
    // Refusals leave the connection in step.
    ItemState state;
    // 12 is the length of "hello remote", so the answers still match their requests after the run
    // of refusals.
    ASSERT_TRUE(connection.Stat("a b.txt", state).Succeeded());
    EXPECT_EQ(state.size, 12);
    ASSERT_TRUE(connection.Stat("", state).Succeeded());
    EXPECT_EQ(state.kind, WireKind::Directory);
    // A root that cannot be served leaves the one served before.
    EXPECT_EQ(connection.Serve("/nonexistent/root").message,
              "testhost:/nonexistent/root: " + ErrorMessage(ENOENT));
    // The failed Serve left the earlier root in use, so this path still resolves under the tree.
    ReadRecord missing;
    EXPECT_EQ(ReadInto(connection, "missing.txt", missing).message,
              "testhost:" + root + "/missing.txt: " + ErrorMessage(ENOENT));
}

// After each kind of cancel, the connection must still answer the full scan at the end.
TEST_F(RemotePipe, CancelledStreamsLeaveTheConnectionReady) {
    RemoteConnection connection(Host());
    Open(connection);
    ScanRecord scan;
    // The first Folder call returns false, so exactly one folder is recorded before the scan
    // stops.
    scan.cancelAtFolder = 1;
    EXPECT_EQ(connection.Scan("", kScanSubfolders, scan).failure, RemoteFailure::Cancelled);
    EXPECT_EQ(scan.folders.size(), 1u);
    ReadRecord read;
    read.cancelAtBegin = true;
    EXPECT_EQ(ReadInto(connection, "big.bin", read).failure, RemoteFailure::Cancelled);
    struct Case {
        int error;
        RemoteFailure failure;
    };
    const std::string bytes = PatternBytes(1 << 20);
    // errno decides the failure kind: ECANCELED maps to Cancelled and EIO to Source, and the errno
    // value itself comes back in result.error.
    for (const Case c :
         {Case{ECANCELED, RemoteFailure::Cancelled}, Case{EIO, RemoteFailure::Source}}) {
        const BlockSource source = SourceOf(bytes);
        int64_t handedOut = 0;
        const RemoteResult result =
            connection.Write("a b.txt", static_cast<int64_t>(bytes.size()), {1, 0}, 0644, {},
                             [&](char* buffer, size_t capacity) -> int64_t {
                                 // The first call hands out one real block. Every call after it
                                 // fails, so the write breaks off partway through its data.
                                 if (handedOut > 0) {
                                     errno = c.error;
                                     return -1;
                                 }
                                 return handedOut = source(buffer, capacity);
                             });
        EXPECT_EQ(result.failure, c.failure);
        EXPECT_EQ(result.error, c.error);
    }
    // Neither a cancelled nor a failed write touched the target or left its own temporary.
    EXPECT_EQ(velmora::test::ReadFile(tree.Path("a b.txt")), "hello remote");
    const FileDescriptor root(::open(tree.Root().c_str(), O_PATH | O_DIRECTORY));
    EXPECT_EQ(CopyTemporariesIn(root.Get()), std::vector<std::string>{".a b.txt.velmora-Ab12Cd"});
    ScanRecord again;
    // Without kScanSubfolders only the top level is listed, and a scan that completes shows the
    // stream is back in step.
    ASSERT_TRUE(connection.Scan("", 0, again).Succeeded());
    EXPECT_EQ(again.entries.size(), 5u);
}

// XDG_DATA_HOME is set before Connect so the agent process started then inherits it and trashes
// into the tree. It is unset right after so the test's own environment is restored, while the
// running agent keeps the value it was given.
TEST_F(RemotePipe, FoldersAreMadeAndItemsRemovedOrTrashed) {
    // The trash of the agent's user, on the tree's file system.
    const std::string dataHome = tree.Path("data-home");
    ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    RemoteConnection connection(Host());
    Open(connection);
    ::unsetenv("XDG_DATA_HOME");
    const QString root = Root();
    ASSERT_TRUE(connection.MakeFolder("made").Succeeded());
    EXPECT_TRUE(IsExistingDirectory(tree.Path("made")));
    // A second MakeFolder on the same name fails with EEXIST and does not reuse the folder.
    EXPECT_EQ(connection.MakeFolder("made").message,
              "testhost:" + root + "/made: " + ErrorMessage(EEXIST));
    ASSERT_TRUE(connection.Remove("made").Succeeded());
    EXPECT_FALSE(IsExistingDirectory(tree.Path("made")));
    // Remove does not empty a non-empty folder; it reports ENOTEMPTY.
    EXPECT_EQ(connection.Remove("sub").message,
              "testhost:" + root + "/sub: " + ErrorMessage(ENOTEMPTY));
    // Removing "linkdir" deletes the link itself, so the folder it points to stays.
    ASSERT_TRUE(connection.Remove("linkdir").Succeeded());
    EXPECT_TRUE(IsExistingDirectory(tree.Path("sub")));
    // The leading "-" name must pass through as a path and not as an option, ending up in
    // Trash/files with its contents unchanged.
    const RemoteResult trashed = connection.Trash("-lead");
    ASSERT_TRUE(trashed.Succeeded()) << trashed.message.toStdString();
    EXPECT_FALSE(FileExists(tree.Path("-lead")));
    EXPECT_EQ(velmora::test::ReadFile(dataHome + "/Trash/files/-lead"), "dash");
}

TEST_F(RemotePipe, AConnectionThatCannotBeMadeSaysWhy) {
    struct Case {
        RemoteHost host;
        RemoteFailure failure;
        QString message;  // the start of the message
    };
    RemoteHost noShell = Host();
    noShell.remoteShell = QStringLiteral("/nonexistent/ssh -o BatchMode=yes");
    // Each stage of connecting has its own failure kind: the shell program cannot start, the agent
    // is not found, or the agent answers but with text that is not its greeting or with an
    // unsupported protocol range. Only the start of each message is checked.
    const Case cases[] = {
        {noShell, RemoteFailure::Start,
         "testhost: cannot start /nonexistent/ssh: " + ErrorMessage(ENOENT)},
        {Host({}, QStringLiteral("/nonexistent/velmo-agent")), RemoteFailure::ConnectionLost,
         QStringLiteral("testhost: could not connect\n")},
        {Host({}, QString::fromStdString(TestProgram("banner-agent.sh"))), RemoteFailure::Protocol,
         QStringLiteral(
             "testhost: the answer is not from velmo-agent (does a login script print text?)")},
        {Host({}, QString::fromStdString(TestProgram("future-agent.sh"))), RemoteFailure::Protocol,
         QStringLiteral("velmo-agent on testhost speaks protocol 3-4, this Velmora 2")},
    };
    for (const Case& c : cases) {
        RemoteConnection connection(c.host);
        const RemoteResult result = connection.Connect();
        EXPECT_EQ(result.failure, c.failure) << result.message.toStdString();
        EXPECT_TRUE(result.message.startsWith(c.message)) << result.message.toStdString();
    }
    // The tail of what the transport said comes with the message.
    RemoteConnection missing(Host({}, QStringLiteral("/nonexistent/velmo-agent")));
    // The transport's own output is kept in the message, so the missing agent path shows up in it.
    EXPECT_TRUE(missing.Connect().message.contains(QStringLiteral("/nonexistent/velmo-agent")));
}

TEST_F(RemotePipe, UnreadableFoldersAndFilesAreNamedAsUnprivileged) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads every folder; ctest runs this as user nobody";
    }
    // Mode 0 on "locked" hides its contents from an unprivileged agent. On "secret.txt" it makes
    // only reads fail, because a scan still lists the file.
    tree.File("locked/hidden.txt", "x").Chmod("locked", 0);
    tree.File("secret.txt", "x").Chmod("secret.txt", 0);
    RemoteConnection connection(Host());
    Open(connection);
    ScanRecord scan;
    ASSERT_TRUE(connection.Scan("", kScanSubfolders, scan).Succeeded());
    // The scan goes on past the unreadable folder, reports it with EACCES, and leaves out what is
    // inside it while still listing the other folders.
    EXPECT_EQ(scan.unreadable, (std::map<std::string, int>{{"locked", EACCES}}));
    EXPECT_EQ(scan.entries.count("locked/hidden.txt"), 0u);
    EXPECT_EQ(scan.entries.count("sub/inner.txt"), 1u);
    ReadRecord read;
    EXPECT_EQ(ReadInto(connection, "secret.txt", read).message,
              "testhost:" + Root() + "/secret.txt: " + ErrorMessage(EACCES));
}

}  // namespace
}  // namespace velmora::remote::test
