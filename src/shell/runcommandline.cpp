#include "shell/runcommandline.h"

#include <string>
#include <vector>

#include "platform/detachedprocess.h"
#include "platform/fileitems.h"
#include "platform/namecodec.h"

namespace velmora {

QString RunCommandLine(const ProgramCall& call) {
    if (call.program.isEmpty()) {
        return {};
    }
    // The names' own bytes: a path that is not valid UTF-8 reaches the program as it is on disk.
    std::vector<std::string> arguments;
    arguments.reserve(call.arguments.size());
    for (const QString& argument : call.arguments) {
        arguments.push_back(EncodeName(argument));
    }
    const int error = StartDetached(EncodeName(call.program), arguments);
    return error == 0 ? QString() : ErrorMessage(error);
}

}  // namespace velmora
