#include "shell/runcommandline.h"

#include "platform/detachedprocess.h"
#include "platform/fileitems.h"

namespace velmora {

QString RunCommandLine(const ProgramCall& call) {
    if (call.program.isEmpty()) {
        return {};
    }
    // The names' own bytes: a path that is not valid UTF-8 reaches the program as it is on disk.
    const int error = StartDetached(call.program, call.arguments);
    return error == 0 ? QString() : ErrorMessage(error);
}

}  // namespace velmora
