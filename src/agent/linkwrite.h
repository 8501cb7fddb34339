#pragma once

#include "agent/requestsupport.h"

namespace velmora::agent {

// Answers MakeLink with Done: a link to the request's target text, made under a temporary name
// beside the destination with the requested modification time, then renamed over it when what is
// there meets the request's expectation (else Failed Changed and the temporary is removed). A
// folder at the destination fails EISDIR before anything is made.
void ServeMakeLink(FrameChannel& channel, const ServedTree& tree, const remote::MakeLink& request);

}  // namespace velmora::agent
