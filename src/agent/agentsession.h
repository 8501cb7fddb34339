#pragma once

namespace velmora::agent {

// Speaks the protocol on `input` and `output` until the input ends: the Hello exchange, then
// one request at a time. Returns the exit status: 0 when the client ended the session, 1 when
// the versions do not meet, the input broke the protocol or the output is gone.
int RunSession(int input, int output, const char* program);

}  // namespace velmora::agent
