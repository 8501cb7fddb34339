/*
 * Checks ParseSideRoot, which turns a side's root text into a SideRoot: whether it is remote, the
 * user, host and port it names, the path, and an error text. The first table expects valid roots
 * to parse with an empty error. The second table expects each malformed remote root to carry an
 * error that repeats the whole input and then names the part that is wrong.
 */
#include "platform/remote/sideroot.h"

#include <gtest/gtest.h>

namespace velmora::remote {
namespace {

// One row of the first table: the input and every field the parsed root must hold; an empty user
// or host and a port of 0 stand for parts the text did not name.
struct RootCase {
    const char* text;
    bool isRemote;
    const char* user;
    const char* host;
    int port;
    const char* path;
};

TEST(SideRoot, TellsLocalFromRemoteRoots) {
    // A colon makes a root remote only before any slash, so "./host:/x" and "dir/a:b" stay local
    // while "backup:data" is remote with the relative path "data"; the ssh scheme matches in any
    // case, brackets around an IPv6 host are removed, and a colon after the host stays in the
    // path, as in "/x:y".
    const RootCase cases[] = {
        {"/srv/data", false, "", "", 0, "/srv/data"},
        {"/mnt/c:/data", false, "", "", 0, "/mnt/c:/data"},
        {"./host:/x", false, "", "", 0, "./host:/x"},
        {"dir/a:b", false, "", "", 0, "dir/a:b"},
        {"relative", false, "", "", 0, "relative"},
        {"", false, "", "", 0, ""},
        {"ssh://backup.example/srv/b", true, "", "backup.example", 0, "/srv/b"},
        {"SSH://me@backup.example:2222/srv/b", true, "me", "backup.example", 2222, "/srv/b"},
        {"ssh://[::1]:22/x:y", true, "", "::1", 22, "/x:y"},
        {"ssh://me@[fe80::1]/", true, "me", "fe80::1", 0, "/"},
        {"backup.example:/srv/b", true, "", "backup.example", 0, "/srv/b"},
        {"me@backup.example:/srv/a b", true, "me", "backup.example", 0, "/srv/a b"},
        {"backup:data", true, "", "backup", 0, "data"},
    };
    for (const RootCase& c : cases) {
        const SideRoot root = ParseSideRoot(QString::fromUtf8(c.text));
        // Every row must parse cleanly, and a failing row prints its error beside the input.
        EXPECT_TRUE(root.error.isEmpty()) << c.text << ": " << root.error.toStdString();
        EXPECT_EQ(root.isRemote, c.isRemote) << c.text;
        EXPECT_EQ(root.host.user, QString::fromUtf8(c.user)) << c.text;
        EXPECT_EQ(root.host.host, QString::fromUtf8(c.host)) << c.text;
        EXPECT_EQ(root.host.port, c.port) << c.text;
        EXPECT_EQ(root.path, QString::fromUtf8(c.path)) << c.text;
    }
}

TEST(SideRoot, InvalidRemoteRootsNameWhatIsWrong) {
    // Each expected error is the input, a colon and a space, then the reason; user and host names
    // starting with "-" are refused, as are spaces, tabs, a second "@" and ports that are 0, above
    // 65535, signed or empty.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {":/srv", ":/srv: the host name is empty"},
        {"me@:/srv", "me@:/srv: the host name is empty"},
        {"@host:/srv", "@host:/srv: the user name before \"@\" is empty"},
        {"-oProxyCommand=x:/srv",
         "-oProxyCommand=x:/srv: \"-oProxyCommand=x\" is not a valid host name"},
        {"ssh://-p/srv", "ssh://-p/srv: \"-p\" is not a valid host name"},
        {"ssh://-me@host/srv", "ssh://-me@host/srv: \"-me\" is not a valid user name"},
        {"a b:/srv", "a b:/srv: \"a b\" is not a valid host name"},
        {"me\tyou@host:/srv", "me\tyou@host:/srv: \"me\tyou\" is not a valid user name"},
        {"ssh://a@b@c/srv", "ssh://a@b@c/srv: \"b@c\" is not a valid host name"},
        {"ssh://host:0/srv", "ssh://host:0/srv: \"0\" is not a port (1 to 65535)"},
        {"ssh://host:65536/srv", "ssh://host:65536/srv: \"65536\" is not a port (1 to 65535)"},
        {"ssh://host:+22/srv", "ssh://host:+22/srv: \"+22\" is not a port (1 to 65535)"},
        {"ssh://host:/srv", "ssh://host:/srv: \"\" is not a port (1 to 65535)"},
        {"ssh://host", "ssh://host: the address names no folder (\"ssh://host/folder\")"},
        {"ssh:///srv", "ssh:///srv: the host name is empty"},
        {"ssh://[::1/srv", "ssh://[::1/srv: the host name lacks its closing \"]\""},
        {"host:", "host:: no folder follows \":\" (\"host:/folder\")"},
    };
    for (const auto& c : cases) {
        const SideRoot root = ParseSideRoot(QString::fromUtf8(c.text));
        // An invalid root still has isRemote set, so only error tells it apart from a valid remote
        // root.
        EXPECT_TRUE(root.isRemote) << c.text;
        EXPECT_EQ(root.error, QString::fromUtf8(c.error)) << c.text;
    }
}

}  // namespace
}  // namespace velmora::remote
