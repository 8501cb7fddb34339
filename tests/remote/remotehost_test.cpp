/*
 * Checks TransportArguments, which turns a RemoteHost into the argument list that starts the
 * agent. A good host yields the words of remoteShell, then "-p" and the port when the port is not
 * 0, then "user@host" or the bare host, then the agent program and "--serve". A host, user or port
 * that is refused gets a message that quotes the value, and the argument list comes back empty.
 */
#include "platform/remote/remotehost.h"

#include <gtest/gtest.h>

namespace velmora::remote {
namespace {

TEST(RemoteHost, TheTransportIsTheShellWordsPortHostAgentAndServe) {
    struct Case {
        RemoteHost host;
        std::vector<std::string> arguments;
    };
    // A null shell or agent leaves the RemoteHost default, which the first case shows is "ssh -o
    // BatchMode=yes" and "velmo-agent".
    const auto host = [](QString name, QString user, int port, QString shell, QString agent) {
        RemoteHost h;
        h.host = name;
        h.user = user;
        h.port = port;
        if (!shell.isNull()) {
            h.remoteShell = shell;
        }
        if (!agent.isNull()) {
            h.remoteAgent = agent;
        }
        return h;
    };
    const Case cases[] = {
        {host("backup.example", {}, 0, {}, {}),
         {"ssh", "-o", "BatchMode=yes", "backup.example", "velmo-agent", "--serve"}},
        {host("backup.example", "anna", 2222, {}, {}),
         {"ssh", "-o", "BatchMode=yes", "-p", "2222", "anna@backup.example", "velmo-agent",
          "--serve"}},
        {host("::1", {}, 0, "ssh -i \"/home/a/my key\" -o BatchMode=yes", "/opt/velmo-agent"),
         {"ssh", "-i", "/home/a/my key", "-o", "BatchMode=yes", "::1", "/opt/velmo-agent",
          "--serve"}},
    };
    // Port 0 adds no "-p", and an empty user leaves the host bare. In the third case the double
    // quotes keep "/home/a/my key" as one word when the shell string is split.
    for (const Case& c : cases) {
        std::vector<std::string> arguments;
        QString error;
        EXPECT_TRUE(TransportArguments(c.host, arguments, error)) << error.toStdString();
        EXPECT_EQ(arguments, c.arguments);
    }
}

// Each value is refused as a whole, so nothing that starts with "-", holds a blank, tab, newline
// or "@", or is empty can reach ssh as an option or a second word. Ports must lie in 0..65535.
TEST(RemoteHost, HostsAndUsersThatCouldBecomeOptionsAreRefused) {
    struct Case {
        QString host;
        QString user;
        int port;
        QString message;
    };
    const Case cases[] = {
        {"-oProxyCommand=touch /tmp/x",
         {},
         0,
         "\"-oProxyCommand=touch /tmp/x\": not a valid host name"},
        {"backup example", {}, 0, "\"backup example\": not a valid host name"},
        {"backup\texample", {}, 0, "\"backup\texample\": not a valid host name"},
        {"backup\nexample", {}, 0, "\"backup\nexample\": not a valid host name"},
        {"eve@backup", {}, 0, "\"eve@backup\": not a valid host name"},
        {"", {}, 0, "\"\": not a valid host name"},
        {"backup", "-l", 0, "\"-l\": not a valid user name"},
        {"backup", "an na", 0, "\"an na\": not a valid user name"},
        {"backup", {}, 65536, "65536: not a valid port"},
        {"backup", {}, -1, "-1: not a valid port"},
    };
    for (const Case& c : cases) {
        RemoteHost host;
        host.host = c.host;
        host.user = c.user;
        host.port = c.port;
        // Seeded with a stale word so the check below proves a refusal clears the list and does
        // not merely leave it untouched.
        std::vector<std::string> arguments{"left over"};
        QString error;
        EXPECT_FALSE(TransportArguments(host, arguments, error)) << c.host.toStdString();
        EXPECT_EQ(error, c.message);
        EXPECT_TRUE(arguments.empty());
    }
}

}  // namespace
}  // namespace velmora::remote
