#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace velmora::test {

// Runs `work` on a thread of its own and tells whether it finished within `limit`. Code that
// wrongly opens one of `fifos` would wait for the other end for ever; when the limit passes,
// the FIFOs are opened and closed from the other end until `work` returns, so that the test
// fails instead of hanging. Should `work` still not return, the test program is aborted.
bool FinishesWithoutBlocking(const std::function<void()>& work,
                             const std::vector<std::string>& fifos,
                             std::chrono::milliseconds limit = std::chrono::seconds(10));

}  // namespace velmora::test
