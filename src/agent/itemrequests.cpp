/*
 * Serves the single-item requests: Stat, MakeFolder, Remove, SetMode and Trash. Each checks the
 * tree path and opens the parent folder through the ServedTree, then acts on the item's name
 * relative to that folder's descriptor. Most use OpenParent; ServeStat checks the path and opens
 * the folder itself. Each request gets exactly one answer: Status or Done on success, and
 * otherwise Failed with the errno or the kind of path failure.
 */
#include "agent/itemrequests.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fileitems.h"
#include "platform/remote/treepath.h"
#include "platform/remote/wirekinds.h"
#include "platform/trash.h"

namespace velmora::agent {

namespace {

using remote::FailureKind;

// An error of 0 becomes Done; any errno becomes a System failure that names the request's path.
void Answer(FrameChannel& channel, int error, const std::string& path) {
    if (error == 0) {
        channel.Send(remote::Done{});
    } else {
        SendFailure(channel, FailureKind::System, error, path);
    }
}

}  // namespace

void ServeStat(FrameChannel& channel, const ServedTree& tree, const remote::Stat& request) {
    const std::string& path = request.path;
    // OpenParent is not used here because it refuses the empty path, and Stat must accept "" to
    // stat the root.
    if (!remote::IsTreePath(path)) {
        SendFailure(channel, FailureKind::PathRefused, 0, path);
        return;
    }
    const TreeFolder parent = tree.OpenFolder(remote::ParentOfTreePath(path));
    if (!parent.IsOpen()) {
        SendFolderFailure(channel, parent);
        return;
    }
    int error = 0;
    // An empty name stats the root itself.
    const ItemStatus status =
        StatItemAt(parent.handle.Get(), std::string(remote::NameOfTreePath(path)), &error);
    // Missing carries the errno of the stat, for instance ENOENT when the name is not there, and
    // that errno is sent as it is.
    if (status.kind == ItemKind::Missing) {
        SendFailure(channel, FailureKind::System, error, path);
        return;
    }
    channel.Send(remote::Status{
        {remote::WireKindOf(status.kind), status.size, status.mtime, status.mode, status.ctime}});
}

void ServeMakeFolder(FrameChannel& channel, const ServedTree& tree,
                     const remote::MakeFolder& request) {
    TreeFolder parent;
    if (OpenParent(channel, tree, request.path, parent)) {
        const std::string name(remote::NameOfTreePath(request.path));
        // The mode 0777 is reduced by the process's umask; with a umask of 022 the folder gets
        // 0755.
        Answer(channel, ::mkdirat(parent.handle.Get(), name.c_str(), 0777) == 0 ? 0 : errno,
               request.path);
    }
}

void ServeRemove(FrameChannel& channel, const ServedTree& tree, const remote::Remove& request) {
    TreeFolder parent;
    if (!OpenParent(channel, tree, request.path, parent)) {
        return;
    }
    const std::string name(remote::NameOfTreePath(request.path));
    int error = 0;
    // The kind is looked at first because unlinkat needs AT_REMOVEDIR for a folder. When the stat
    // finds nothing, its errno is what gets answered.
    const ItemStatus status = StatItemAt(parent.handle.Get(), name, &error);
    if (status.kind != ItemKind::Missing) {
        const int flags = status.kind == ItemKind::Directory ? AT_REMOVEDIR : 0;
        // A folder that still has items fails here, and unlinkat's errno is sent.
        error = ::unlinkat(parent.handle.Get(), name.c_str(), flags) == 0 ? 0 : errno;
    }
    Answer(channel, error, request.path);
}

void ServeSetMode(FrameChannel& channel, const ServedTree& tree, const remote::SetMode& request) {
    TreeFolder parent;
    if (OpenParent(channel, tree, request.path, parent)) {
        const std::string name(remote::NameOfTreePath(request.path));
        // SetPermissionBitsAt gives 0 or an errno, which goes straight to Answer.
        Answer(channel, SetPermissionBitsAt(parent.handle.Get(), name, request.mode), request.path);
    }
}

void ServeTrash(FrameChannel& channel, const ServedTree& tree, const remote::Trash& request) {
    TreeFolder parent;
    if (OpenParent(channel, tree, request.path, parent)) {
        const std::string name(remote::NameOfTreePath(request.path));
        // MoveToTrash gets both the name relative to the handle and an absolute path built from
        // the resolved root. For example, root "/srv/data" and path "a/b" give "/srv/data/a/b",
        // while a root of "/" gives "/a/b" with no doubled slash.
        std::string fullPath = tree.ResolvedRoot();
        if (fullPath.back() != '/') {
            fullPath.push_back('/');
        }
        fullPath.append(request.path);
        Answer(channel, MoveToTrash(parent.handle.Get(), name, fullPath), request.path);
    }
}

}  // namespace velmora::agent
