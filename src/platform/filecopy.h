#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace velmora {

// Called with the bytes copied so far and the file's size; returns false to cancel the copy.
using CopyProgressFn = std::function<bool(int64_t copied, int64_t total)>;

// Copies one file or symbolic link (as a link) to `destination`, keeping the source's
// modification time (ns) and permission bits. The copy is written to a temporary file in the
// destination's folder and renamed over `destination` only when complete, so a cancel, an error,
// a full disk or a crash never leaves a truncated file where a good one was; no temporary file
// stays behind. Returns 0 or the errno of the failure (ECANCELED when `progress` cancelled).
int CopyFileAtomically(const std::string& source, const std::string& destination,
                       const CopyProgressFn& progress);

}  // namespace velmora
