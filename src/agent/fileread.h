#pragma once

#include "agent/requestsupport.h"

namespace velmora::agent {

// Answers Read: ReadBegin with the regular file's status as opened, exactly that many bytes in
// ReadData blocks, then ReadEnd; Failed Changed when the file changed meanwhile. A symbolic link
// is never followed: its ReadBegin has kind Symlink and its data is the link's target text.
// Anything else (folder, FIFO, socket, device) fails EISDIR or EINVAL without being opened; the
// file is opened without following a link and without blocking, so a FIFO swapped in its place
// meanwhile cannot hang the agent. A Cancel stops before the next block with Failed ECANCELED.
Outcome ServeRead(FrameChannel& channel, const ServedTree& tree, const remote::Read& request);

}  // namespace velmora::agent
