#include "shell/runcommandline.h"

#include <QProcess>

namespace velmora {

QString RunCommandLine(const ProgramCall& call) {
    if (call.program.isEmpty()) {
        return {};
    }
    QProcess process;
    process.setProgram(call.program);
    process.setArguments(call.arguments);
    if (process.startDetached()) {
        return {};
    }
    return process.errorString();
}

}  // namespace velmora
