#pragma once

#include <QString>

#include "engine/scanresults.h"
#include "fileops/fileoperationcontext.h"

namespace velmora {

// The first root of the last scan that is on another machine; empty when every root is here.
QString FirstRemoteRoot(const ScanResults& results);

// Items of another machine cannot be handed to programs of this one: Open, Explore and the
// external compare refuse before they do anything, with one message naming the root, and count
// as failed. True when the command must not run.
bool RefusedForRemoteRoot(FileOperationContext& context);

}  // namespace velmora
