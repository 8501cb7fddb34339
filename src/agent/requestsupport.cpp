/*
 * Helpers the request handlers share: they send failures, open the folder that holds an item,
 * check whether a destination can be replaced, and look for a Cancel between the pieces of a
 * stream.
 */
#include "agent/requestsupport.h"

#include <cerrno>

#include "platform/fileitems.h"
#include "platform/remote/treepath.h"

namespace velmora::agent {

using remote::FailureKind;

void SendFailure(FrameChannel& channel, FailureKind kind, int error, const std::string& path) {
    // The errno is sent as uint32; kinds without an errno, such as PathRefused, pass 0.
    channel.Send(remote::Failed{kind, static_cast<uint32_t>(error), path});
}

void SendFolderFailure(FrameChannel& channel, const TreeFolder& folder) {
    // The path sent is the component that failed, not the request's path.
    SendFailure(channel, folder.linkInPath ? FailureKind::LinkInPath : FailureKind::System,
                folder.error, folder.failedPath);
}

bool OpenParent(FrameChannel& channel, const ServedTree& tree, const std::string& path,
                TreeFolder& parent) {
    // The empty path is refused separately because it names the root, which has no name to act on.
    if (path.empty() || !remote::IsTreePath(path)) {
        SendFailure(channel, FailureKind::PathRefused, 0, path);
        return false;
    }
    parent = tree.OpenFolder(remote::ParentOfTreePath(path));
    if (!parent.IsOpen()) {
        SendFolderFailure(channel, parent);
        return false;
    }
    return true;
}

int ReplaceableAt(int folder, const std::string& name) {
    int error = 0;
    const ItemStatus present = StatItemAt(folder, name, &error);
    if (present.kind == ItemKind::Directory) {
        return EISDIR;
    }
    // ENOENT means the place is free and gives 0; EACCES is returned as is; a file or a link gives
    // 0.
    return present.kind == ItemKind::Missing && error != ENOENT ? error : 0;
}

StreamInput CheckStreamInput(FrameChannel& channel) {
    // If the output has failed, no answer can reach the client, so the input is not read at all.
    if (channel.OutputFailed()) {
        return StreamInput::Ended;
    }
    remote::Frame frame;
    switch (channel.Poll(frame)) {
        case FrameChannel::Input::None:
            return StreamInput::None;
        case FrameChannel::Input::Frame:
            // Any frame other than a Cancel in the middle of a stream breaks the protocol.
            return remote::DecodeMessage<remote::Cancel>(frame) ? StreamInput::Cancelled
                                                                : StreamInput::Broken;
        case FrameChannel::Input::Broken:
            return StreamInput::Broken;
        case FrameChannel::Input::Ended:
            break;
    }
    return StreamInput::Ended;
}

}  // namespace velmora::agent
