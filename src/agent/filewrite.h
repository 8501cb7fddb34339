#pragma once

#include "agent/requestsupport.h"

namespace velmora::agent {

// Answers Write after taking its WriteData: the bytes go to a temporary file beside the target,
// which gets the requested permission bits and modification time and is then renamed over the
// target when what is there meets the request's expectation (else Failed Changed); the answer is
// Done. On a failure the temporary is removed and Failed is sent at once; the data still arriving
// is dropped up to the announced size or the client's Cancel. A Cancel before the end removes the
// temporary and is answered Failed ECANCELED (unless a failure was sent already). When the input
// ends in the middle, the temporary is removed and the agent stops.
Outcome ServeWrite(FrameChannel& channel, const ServedTree& tree, const remote::Write& request);

}  // namespace velmora::agent
