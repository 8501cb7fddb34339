#include "usageroff.h"

#include <QRegularExpression>
#include <QStringList>

namespace velmora {
namespace {

// Backslashes are roff's escape character; a line starting with a dot or an apostrophe would
// be taken for a request.
QString EscapeText(const QString& text) {
    QString escaped = text;
    escaped.replace(u'\\', QStringLiteral("\\e"));
    if (escaped.startsWith(u'.') || escaped.startsWith(u'\'')) {
        escaped.prepend(QStringLiteral("\\&"));
    }
    return escaped;
}

// Switches and value names are typed as shown: their hyphens are minus signs, not hyphens
// that a renderer may turn into dashes.
QString EscapeLiteral(const QString& text) {
    QString escaped = text;
    escaped.replace(u'\\', QStringLiteral("\\e"));
    escaped.replace(u'-', QStringLiteral("\\-"));
    return escaped;
}

struct SwitchEntry {
    QString name;
    QString value;
    QString description;
};

QString EntryAsRoff(const SwitchEntry& entry) {
    QString heading = QStringLiteral("\\fB%1\\fR").arg(EscapeLiteral(entry.name));
    if (!entry.value.isEmpty()) {
        heading += QStringLiteral(" \\fI%1\\fR").arg(EscapeLiteral(entry.value));
    }
    return QStringLiteral(".TP\n%1\n%2\n").arg(heading, EscapeText(entry.description));
}

}  // namespace

QString UsageSwitchesAsRoff(const QString& usage) {
    // "  /s SOURCE   text": two blanks, the switch, an optional value name, then two or more
    // blanks before the description.
    static const QRegularExpression entryLine(
        QStringLiteral("^  ([/-]\\S+)(?: (\\S+))?\\s{2,}(\\S.*)$"));
    static const QRegularExpression continuationLine(QStringLiteral("^\\s{3,}(\\S.*)$"));
    QString roff;
    SwitchEntry entry;
    bool inEntry = false;
    for (const QString& line : usage.split(u'\n')) {
        if (const QRegularExpressionMatch match = entryLine.match(line); match.hasMatch()) {
            if (inEntry) {
                roff += EntryAsRoff(entry);
            }
            entry = {match.captured(1), match.captured(2), match.captured(3)};
            inEntry = true;
            continue;
        }
        if (const QRegularExpressionMatch match = continuationLine.match(line);
            inEntry && match.hasMatch()) {
            entry.description += u' ' + match.captured(1);
            continue;
        }
        if (inEntry) {
            roff += EntryAsRoff(entry);
            inEntry = false;
        }
    }
    if (inEntry) {
        roff += EntryAsRoff(entry);
    }
    return roff;
}

QString FillManPage(const QString& pageTemplate, const QString& usage, const QString& version) {
    QString page = pageTemplate;
    // The switch list ends with its own newline and replaces the placeholder's whole line.
    page.replace(QStringLiteral("@SWITCHES@\n"), UsageSwitchesAsRoff(usage));
    page.replace(QStringLiteral("@VERSION@"), version);
    return page;
}

}  // namespace velmora
