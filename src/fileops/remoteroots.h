#pragma once

#include <QString>

#include "engine/scanresults.h"
#include "fileops/fileoperationcontext.h"

namespace velmora {

// The first root of the last scan that is on another machine; empty when every root is here.
QString FirstRemoteRoot(const ScanResults& results);

// Items of another machine are only scanned so far: a command that would copy, delete, compare
// or open them refuses before it does anything, with one message naming the root, and counts as
// failed (an unattended run ends with a failure). True when the command must not run.
bool RefusedForRemoteRoot(FileOperationContext& context);

}  // namespace velmora
