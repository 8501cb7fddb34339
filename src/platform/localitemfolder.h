#pragma once

#include <string>

#include "platform/itemfolder.h"

namespace velmora {

// Opens root/relative on this machine through folder handles that never follow a link below
// the root (treefolder.h); with `create`, missing folders are made on the way.
FolderOpening OpenLocalItemFolder(const std::string& root, const std::string& relative,
                                  bool create);

}  // namespace velmora
