/*
 * Builds the Exec value of a desktop entry from a program and its arguments, and tells when a text
 * cannot be written there at all. Each argument has '%' doubled. When it is empty or holds a
 * reserved character, it is also wrapped in double quotes with ", `, $ and backslash escaped.
 * Every argument then gets the string-level escapes for backslash and tab. UnwritableTextReason
 * rejects line breaks, other control characters and unpaired surrogates.
 */
#include "unattended/desktopentryexec.h"

#include <algorithm>

namespace velmora {

namespace {

// Any one of these forces quoting: white space, quotes, backslash and the shell's redirection,
// pattern and command characters.
bool IsReserved(QChar c) {
    return QStringView(u" \t\n\"'\\><~|&;$*?#()`").contains(c);
}

}  // namespace

QString UnwritableTextReason(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\n' || c == u'\r') {
            // The text is simplified so the message stays on one line.
            return QStringLiteral("\"%1\" holds a line break").arg(text.simplified());
        }
        // Tab is allowed because DesktopEntryArgument escapes it; DEL is rejected like the other
        // control characters.
        if ((c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7f) {
            return QStringLiteral("\"%1\" holds a control character").arg(text);
        }
        // Rejects a lone low surrogate, and a high surrogate that is not followed by a low one.
        if (c.isSurrogate() &&
            !(c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())) {
            return QStringLiteral("\"%1\" is not valid UTF-8").arg(text);
        }
        if (c.isHighSurrogate()) {
            ++i;  // the pair is one character
        }
    }
    return {};
}

QString UnwritableTextReason(const QStringList& texts) {
    for (const QString& text : texts) {
        const QString reason = UnwritableTextReason(text);
        if (!reason.isEmpty()) {
            return reason;
        }
    }
    return {};
}

QString DesktopEntryArgument(const QString& argument) {
    QString quoted = argument;
    quoted.replace(u'%', QStringLiteral("%%"));
    // Example: a\b holds a reserved backslash, so the inner text becomes a\\b and the result is
    // "a\\b" in quotes. The next step doubles each backslash again, giving "a\\\\b".
    if (argument.isEmpty() || std::any_of(argument.begin(), argument.end(), IsReserved)) {
        QString inner;
        for (const QChar c : quoted) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') {
                inner += u'\\';
            }
            inner += c;
        }
        quoted = u'"' + inner + u'"';
    }
    // The key's value is a string: its own escapes are applied on top of the quoting.
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    // A tab, left as it is inside the quotes, is written as the escape \t.
    quoted.replace(u'\t', QStringLiteral("\\t"));
    return quoted;
}

QString DesktopEntryExec(const QString& program, const QStringList& arguments) {
    // An empty program adds no word, so every argument, the first included, is preceded by a
    // space.
    QString exec = program.isEmpty() ? QString() : DesktopEntryArgument(program);
    for (const QString& argument : arguments) {
        exec += u' ' + DesktopEntryArgument(argument);
    }
    return exec;
}

}  // namespace velmora
