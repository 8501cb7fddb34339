#include "usagetemplate.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>

namespace velmora {
namespace {

struct SwitchEntry {
    QString name;
    QString value;
    QString description;
};

// "  /s SOURCE   text": two blanks, the switch, an optional value name, then two or more blanks
// before the description, which may go on in lines indented further. A switch too long for the
// column stands alone on its line, its description on the lines below.
QList<SwitchEntry> SwitchEntries(const QString& usage) {
    static const QRegularExpression entryLine(
        QStringLiteral("^  ([/-]\\S+)(?: (\\S+))?(?:\\s{2,}(\\S.*))?$"));
    static const QRegularExpression continuationLine(QStringLiteral("^\\s{3,}(\\S.*)$"));
    QList<SwitchEntry> entries;
    bool continues = false;
    for (const QString& line : usage.split(u'\n')) {
        if (const QRegularExpressionMatch match = entryLine.match(line); match.hasMatch()) {
            entries.append({match.captured(1), match.captured(2), match.captured(3)});
            continues = true;
        } else if (const QRegularExpressionMatch more = continuationLine.match(line);
                   continues && more.hasMatch()) {
            QString& description = entries.last().description;
            description +=
                (description.isEmpty() ? QString() : QStringLiteral(" ")) + more.captured(1);
        } else {
            continues = false;
        }
    }
    return entries;
}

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

QString EntryAsRoff(const SwitchEntry& entry) {
    QString heading = QStringLiteral("\\fB%1\\fR").arg(EscapeLiteral(entry.name));
    if (!entry.value.isEmpty()) {
        heading += QStringLiteral(" \\fI%1\\fR").arg(EscapeLiteral(entry.value));
    }
    return QStringLiteral(".TP\n%1\n%2\n").arg(heading, EscapeText(entry.description));
}

}  // namespace

QString UsageSwitchesAsRoff(const QString& usage) {
    QString roff;
    for (const SwitchEntry& entry : SwitchEntries(usage)) {
        roff += EntryAsRoff(entry);
    }
    return roff;
}

QString FillFromUsage(const QString& fileTemplate, const QString& usage, const QString& version) {
    QStringList slashSwitches;
    QStringList firstArgumentSwitches;
    QString valueLetters;
    for (const SwitchEntry& entry : SwitchEntries(usage)) {
        // Long switches are looked at only as the first argument; "/x" style ones anywhere.
        if (entry.name.startsWith(u'/')) {
            slashSwitches.append(entry.name);
            if (!entry.value.isEmpty()) {
                valueLetters += entry.name.mid(1, 1);
            }
        } else {
            firstArgumentSwitches.append(entry.name);
        }
    }
    QString filled = fileTemplate;
    // The switch list ends with its own newline and replaces the placeholder's whole line.
    filled.replace(QStringLiteral("@SWITCHES@\n"), UsageSwitchesAsRoff(usage));
    filled.replace(QStringLiteral("@SLASH_SWITCHES@"), slashSwitches.join(u' '));
    filled.replace(QStringLiteral("@FIRST_ARGUMENT_SWITCHES@"), firstArgumentSwitches.join(u' '));
    filled.replace(QStringLiteral("@VALUE_LETTERS@"), valueLetters);
    filled.replace(QStringLiteral("@VERSION@"), version);
    return filled;
}

}  // namespace velmora
