/*
 * Checks a remote root in steps: start the agent, ask for its machine id, serve the root, then
 * stat the root itself. Each step runs only if every earlier one succeeded, so the first failure
 * decides the answer. A system error of ENOENT or ENOTDIR means the machine answered but has no
 * such folder; any other failure counts as unreachable.
 */
#include "platform/remote/remotefolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>

#include "platform/machineid.h"
#include "platform/namecodec.h"
#include "platform/remote/remoteconnection.h"

namespace velmora::remote {

namespace {

// The root's path on this machine: as written when absolute, else below the home folder of the
// user ssh logs in as.
std::string PathHere(const SideRoot& root) {
    const std::string path = EncodeName(root.path);
    if (path.starts_with('/')) {
        return path;
    }
    // With no user set, the home of this process's effective user is used. An unknown user or a
    // missing home gives an empty path.
    const passwd* user = root.host.user.isEmpty()
                             ? ::getpwuid(::geteuid())
                             : ::getpwnam(root.host.user.toLocal8Bit().constData());
    if (user == nullptr || user->pw_dir == nullptr) {
        return {};
    }
    return std::string(user->pw_dir) + '/' + path;
}

}  // namespace

RemoteFolderCheck CheckRemoteFolder(const SideRoot& root, const RemoteTransport& transport) {
    RemoteHost host = root.host;
    host.remoteShell = transport.remoteShell;
    host.remoteAgent = transport.remoteAgent;
    RemoteConnection connection(host);
    RemoteResult result = connection.Connect();
    std::string machine;
    if (result.Succeeded()) {
        result = connection.Identify(machine);
    }
    std::string localPath;
    // An empty id never matches, so an agent without a machine id is treated as another machine.
    if (result.Succeeded() && !machine.empty() && machine == ThisMachineId()) {
        localPath = PathHere(root);
    }
    if (result.Succeeded()) {
        result = connection.Serve(EncodeName(root.path));
    }
    ItemState state;
    if (result.Succeeded()) {
        // The empty tree path names the served root itself.
        result = connection.Stat({}, state);
    }
    if (result.Succeeded()) {
        // Anything at the root other than a folder, such as a file or a link, counts as Missing.
        return {state.kind == WireKind::Directory ? RemoteFolderState::Folder
                                                  : RemoteFolderState::Missing,
                {},
                localPath};
    }
    if (result.failure == RemoteFailure::System &&
        (result.error == ENOENT || result.error == ENOTDIR)) {
        return {RemoteFolderState::Missing, result.message, localPath};
    }
    // An unreachable root carries no local path, even if one was found before the failure.
    return {RemoteFolderState::Unreachable, result.message, {}};
}

}  // namespace velmora::remote
