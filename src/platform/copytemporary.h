#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// A copy is written to a temporary file in the destination folder and renamed over the
// destination once complete. Its name is "." + the first kCopyTemporaryNameBytes bytes of the
// destination's name + ".velmora-" + six characters of mkstemp's alphabet [A-Za-z0-9]. A run
// that is killed leaves such a file behind; the scanner must never take it for a real item.

constexpr size_t kCopyTemporaryNameBytes = 200;

// The mkstemp template for a copy to `destinationName` (a bare name, no folder): the six
// trailing "X" are replaced by mkstemp.
std::string CopyTemporaryTemplate(std::string_view destinationName);

// A fresh name for a copy to `destinationName`: the template with its "X" replaced by random
// letters and digits; "" with errno set when no random bytes could be had.
std::string RandomCopyTemporaryName(std::string_view destinationName);

// True exactly for names that CopyTemporaryTemplate and mkstemp can make: a leading ".", a
// middle of 1 to kCopyTemporaryNameBytes bytes, then ".velmora-" and six of [A-Za-z0-9].
bool IsCopyTemporaryName(std::string_view name);

// True when `temporary` is a copy temporary of the destination `destinationName`.
bool IsCopyTemporaryOf(std::string_view temporary, std::string_view destinationName);

// The copy temporaries in the open folder `folder` (any handle), by name.
std::vector<std::string> CopyTemporariesIn(int folder);

}  // namespace velmora
