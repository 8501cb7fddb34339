#include "platform/remote/remotefolder.h"

#include <cerrno>

#include "platform/namecodec.h"
#include "platform/remote/remoteconnection.h"

namespace velmora::remote {

RemoteFolderCheck CheckRemoteFolder(const SideRoot& root, const RemoteTransport& transport) {
    RemoteHost host = root.host;
    host.remoteShell = transport.remoteShell;
    host.remoteAgent = transport.remoteAgent;
    RemoteConnection connection(host);
    RemoteResult result = connection.Connect();
    if (result.Succeeded()) {
        result = connection.Serve(EncodeName(root.path));
    }
    ItemState state;
    if (result.Succeeded()) {
        result = connection.Stat({}, state);
    }
    if (result.Succeeded()) {
        return {state.kind == WireKind::Directory ? RemoteFolderState::Folder
                                                  : RemoteFolderState::Missing,
                {}};
    }
    if (result.failure == RemoteFailure::System &&
        (result.error == ENOENT || result.error == ENOTDIR)) {
        return {RemoteFolderState::Missing, result.message};
    }
    return {RemoteFolderState::Unreachable, result.message};
}

}  // namespace velmora::remote
