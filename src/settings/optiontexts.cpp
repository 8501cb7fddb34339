#include "settings/optiontexts.h"

namespace velmora {

int IntegerOr(const QString& text, int fallback) {
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    return ok ? number : fallback;
}

QString CompareCommandFor(const QString& program) {
    // The program's own "%" must not read as a placeholder, and its quotes must stay in the
    // word: three quotes stand for one when the template is split.
    QString word = program;
    word.replace(u'%', QStringLiteral("%%"));
    word.replace(u'"', QStringLiteral("\"\"\""));
    if (program.contains(u' ') || program.contains(u'"')) {
        word = u'"' + word + u'"';
    }
    return word + QStringLiteral(" \"%s\" \"%t\"");
}

}  // namespace velmora
