#include "settings/optiontexts.h"

namespace velmora {

int IntegerOr(const QString& text, int fallback) {
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    return ok ? number : fallback;
}

QString CompareCommandFor(const QString& program) {
    const QString quoted = program.contains(u' ') ? QStringLiteral("\"%1\"").arg(program) : program;
    return quoted + QStringLiteral(" \"%s\" \"%t\"");
}

}  // namespace velmora
