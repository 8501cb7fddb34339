#pragma once

#include <string>

#include "agent/framechannel.h"
#include "agent/servedtree.h"

namespace velmora::agent {

// What a request leaves the session with. Each request ends in exactly one answer that closes it
// (Done, Failed, ScanEnd, ReadEnd), unless the session ends.
enum class Outcome {
    Served,      // answered; the next request may come
    InputEnded,  // the client went away: the agent stops
    Broken,      // the input broke the protocol: the agent says so and stops
};

void SendFailure(FrameChannel& channel, remote::FailureKind kind, int error,
                 const std::string& path);
// The failure of OpenFolder, with the component that failed.
void SendFolderFailure(FrameChannel& channel, const TreeFolder& folder);

// Opens the folder that holds the item `path`. False after the failure was sent: `path` is no
// tree path or is the root itself (an item request needs a name), or the folder cannot be opened.
bool OpenParent(FrameChannel& channel, const ServedTree& tree, const std::string& path,
                TreeFolder& parent);

// 0 when a new file or link may take the place of `name` in `folder`: nothing is there, or
// something that is no folder. EISDIR for a folder, else the errno of looking.
int ReplaceableAt(int folder, const std::string& name);

// Looks for a message between two pieces of a stream.
enum class StreamInput {
    None,       // nothing arrived: go on
    Cancelled,  // a Cancel: stop and answer Failed ECANCELED
    Ended,      // the input or the output ended
    Broken,     // something else than a Cancel came
};
StreamInput CheckStreamInput(FrameChannel& channel);

}  // namespace velmora::agent
