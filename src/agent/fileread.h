#pragma once

#include "agent/requestsupport.h"

namespace velmora::agent {

// Answers Read: ReadBegin with the regular file's status as opened, exactly that many bytes in
// ReadData blocks, then ReadEnd; Failed Changed when the file changed meanwhile. The file is
// opened without following a link and without blocking (a FIFO put in its place is refused).
// A Cancel stops before the next block with Failed ECANCELED.
Outcome ServeRead(FrameChannel& channel, const ServedTree& tree, const remote::Read& request);

}  // namespace velmora::agent
