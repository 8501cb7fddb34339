#pragma once

#include "shell/comparetemplate.h"

namespace velmora {

// Starts the program with its arguments, detached and without a shell, and returns at once:
// empty when it started, otherwise the reason it could not start. Nothing happens for a call
// without a program.
QString RunCommandLine(const ProgramCall& call);

}  // namespace velmora
