#pragma once

#include <QString>

#include "platform/remote/remotehost.h"
#include "platform/remote/sideroot.h"

namespace velmora::remote {

enum class RemoteFolderState {
    Folder,       // the root is a folder the agent serves
    Missing,      // the other machine answered: there is no folder of that name
    Unreachable,  // the agent could not be started, reached or asked (`message` says why)
};

struct RemoteFolderCheck {
    RemoteFolderState state = RemoteFolderState::Unreachable;
    QString message;
    // When the "other machine" is this one (the agent's machine id is ours): the root as a path
    // of this machine, so that it can be told whether it is, holds or lies in another root.
    std::string localPath;
};

// Asks the agent of `root`'s machine, started with `transport`, whether the root is a folder:
// the check before a scan, which must tell a missing folder from a machine that cannot be
// reached. `root` is a valid remote root.
RemoteFolderCheck CheckRemoteFolder(const SideRoot& root, const RemoteTransport& transport);

}  // namespace velmora::remote
