#pragma once

#include <string>

namespace velmora::fuzz {

// A temporary folder of this process for targets that go through real files; made on first
// use and removed with its files when the process ends.
const std::string& ScratchFolder();

// A path in that folder.
std::string ScratchPath(const std::string& name);

}  // namespace velmora::fuzz
