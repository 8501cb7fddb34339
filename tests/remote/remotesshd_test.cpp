// The agent through a real OpenSSH server on 127.0.0.1, started for these tests.
#include <gtest/gtest.h>

#include <memory>

#include "platform/fileitems.h"
#include "remotechecks.h"
#include "sshdsuite.h"
#include "testprograms.h"

namespace velmora::remote::test {
namespace {

// SetUp builds the odd tree only when SshdSuite did not skip, so a skipped test does no setup
// work.
class RemoteSsh : public velmora::test::SshdSuite {
protected:
    void SetUp() override {
        SshdSuite::SetUp();
        if (!IsSkipped()) {
            MakeOddTree(tree);
        }
    }

    // Connects as the suite's user on the port where its server listens, with the suite's ssh
    // command, and runs the built agent on the same machine.
    RemoteHost Host() const {
        RemoteHost host;
        host.host = QStringLiteral("127.0.0.1");
        host.user = QString::fromStdString(Sshd().User());
        host.port = Sshd().Port();
        host.remoteShell = Sshd().RemoteShell();
        host.remoteAgent = QString::fromStdString(TestProgram("velmo-agent"));
        return host;
    }

    velmora::test::TempTree tree;
};

// The same shared checks as with the pipe, now with real ssh in between.
TEST_F(RemoteSsh, ScanReadAndWriteThroughSsh) {
    RemoteConnection connection(Host());
    RemoteResult result = connection.Connect();
    ASSERT_TRUE(result.Succeeded()) << result.message.toStdString();
    ASSERT_TRUE((result = connection.Serve(tree.Root())).Succeeded())
        << result.message.toStdString();
    ExpectEveryRequestOnOddTree(connection, tree);
    ReadRecord missing;
    EXPECT_EQ(ReadInto(connection, "missing.txt", missing).message,
              QStringLiteral("%1@127.0.0.1:%2/missing.txt: %3")
                  .arg(QString::fromStdString(Sshd().User()), QString::fromStdString(tree.Root()),
                       ErrorMessage(ENOENT)));
}

// The server does not accept the key given here, so ssh fails to log in and the agent is never
// reached.
TEST_F(RemoteSsh, ARefusedLoginNamesTheHostAndWhatSshSaid) {
    RemoteHost host = Host();
    // Another key than the one the server takes.
    host.remoteShell = QStringLiteral(
        "ssh -o BatchMode=yes -o StrictHostKeyChecking=no -o UserKnownHostsFile=/dev/null "
        "-o IdentitiesOnly=yes -i /nonexistent/key");
    RemoteConnection connection(host);
    const RemoteResult result = connection.Connect();
    EXPECT_EQ(result.failure, RemoteFailure::ConnectionLost);
    // The message starts with the host's display form and "could not connect", followed by what
    // ssh itself printed, which includes its "Permission denied".
    EXPECT_TRUE(result.message.startsWith(host.Display() + QStringLiteral(": could not connect\n")))
        << result.message.toStdString();
    EXPECT_TRUE(result.message.contains(QStringLiteral("Permission denied")))
        << result.message.toStdString();
}

}  // namespace
}  // namespace velmora::remote::test
