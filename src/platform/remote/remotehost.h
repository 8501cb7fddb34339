#pragma once

#include <QString>
#include <string>
#include <vector>

namespace velmora::remote {

// The transport that starts the agent: the system's OpenSSH client, which brings the user's keys,
// agent, known hosts and jump hosts; BatchMode makes it fail instead of asking for a password.
inline constexpr char kDefaultRemoteShell[] = "ssh -o BatchMode=yes";
// The agent's name (or path) on the other machine.
inline constexpr char kDefaultRemoteAgent[] = "velmo-agent";

// How the agent of every remote side is started.
struct RemoteTransport {
    // Split into words like a shell command line (quotes group), never run by a shell.
    QString remoteShell = QString::fromLatin1(kDefaultRemoteShell);
    QString remoteAgent = QString::fromLatin1(kDefaultRemoteAgent);
};

// Where a side lives and how to reach it.
struct RemoteHost {
    QString host;
    QString user;  // empty: ssh chooses (its configuration, else the local user name)
    int port = 0;  // 0: ssh chooses
    // Split into words like a shell command line (quotes group), never run by a shell.
    QString remoteShell = QString::fromLatin1(kDefaultRemoteShell);
    QString remoteAgent = QString::fromLatin1(kDefaultRemoteAgent);

    // "[user@]host", as messages name the machine.
    QString Display() const;
};

// The program and arguments that start the agent: the RemoteShell words, "-p PORT" when a port
// is set, "[user@]host", the RemoteAgent and "--serve". False (with `error`, a message naming
// what is wrong) when a setting is empty or the host or user could be taken for an option or
// something else: a leading "-", blanks or control characters, an "@" in the host.
bool TransportArguments(const RemoteHost& host, std::vector<std::string>& arguments,
                        QString& error);

}  // namespace velmora::remote
