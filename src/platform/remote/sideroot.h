#pragma once

#include <QString>

#include "platform/remote/remotehost.h"

namespace velmora::remote {

// A root as the user typed it, told apart: a folder of this machine, or one of another machine
// reached over ssh ("ssh://[user@]host[:port]/path" or "[user@]host:path").
struct SideRoot {
    bool isRemote = false;
    // The folder: this machine's path as typed, or the other machine's path.
    QString path;
    // For a remote root: host, user and port; the transport settings keep their defaults.
    RemoteHost host;
    // Why the text is no valid remote root; empty when it is valid.
    QString error;
};

// Tells a local root from a remote one. A text is remote only when it has a host part: it
// starts with "ssh://", or what comes before its first ":" is "[user@]host" without a "/".
// Local paths with a ":" therefore stay local when they start with "/" or "./".
SideRoot ParseSideRoot(const QString& text);

}  // namespace velmora::remote
