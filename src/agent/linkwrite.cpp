/*
 * Serves MakeLink. It first checks that the destination may be replaced, then makes a temporary
 * link through PendingTemporary and sets the link's own modification time. Commit then renames the
 * link over the destination under the request's expectation. A failure before Commit is sent as a
 * System failure, and the temporary's destructor removes the link.
 */
#include "agent/linkwrite.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "agent/pendingtemporary.h"
#include "platform/remote/treepath.h"

namespace velmora::agent {

void ServeMakeLink(FrameChannel& channel, const ServedTree& tree, const remote::MakeLink& request) {
    TreeFolder parent;
    if (!OpenParent(channel, tree, request.path, parent)) {
        return;
    }
    const int folder = parent.handle.Get();
    const std::string name(remote::NameOfTreePath(request.path));
    PendingTemporary temporary;
    int error = ReplaceableAt(folder, name);
    if (error == 0) {
        error = temporary.CreateLink(folder, name, request.target);
    }
    // The access time is left as it is (UTIME_OMIT). AT_SYMLINK_NOFOLLOW makes the modification
    // time apply to the link itself.
    const struct timespec times[2] = {
        {0, UTIME_OMIT},
        {static_cast<time_t>(request.mtime.seconds), static_cast<long>(request.mtime.nanoseconds)}};
    if (error == 0 &&
        ::utimensat(folder, temporary.Name().c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) {
        error = errno;
    }
    if (error != 0) {
        SendFailure(channel, remote::FailureKind::System, error, request.path);
        return;
    }
    const Placement placed = temporary.Commit(request.expect);
    if (!placed.Succeeded()) {
        SendFailure(channel, placed.kind, placed.error, request.path);
        return;
    }
    channel.Send(remote::Done{});
}

}  // namespace velmora::agent
