/*
 * Turns a desktop entry's Exec value back into a program and its arguments, and finds a key's
 * value in the [Desktop Entry] group; any input it does not accept gives nothing.
 * ParseDesktopEntryExec first runs UnescapeString over the whole value, then walks the result
 * once, tracking whether an argument has begun and whether a double quote is open. IsReserved
 * decides which characters may not stand bare outside quotes. DesktopEntryValue works apart from
 * the parser and scans the text line by line.
 */
#include "desktopentryparser.h"

namespace velmora::test {

namespace {

// A backslash at the very end, or before anything but s, n, t, r or a backslash, rejects the whole
// value. For example "a\sb" becomes "a b".
std::optional<QString> UnescapeString(const QString& value) {
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'\\') {
            out += value[i];
            continue;
        }
        if (++i == value.size()) {
            return std::nullopt;
        }
        switch (value[i].unicode()) {
            case u's':
                out += u' ';
                break;
            case u'n':
                out += u'\n';
                break;
            case u't':
                out += u'\t';
                break;
            case u'r':
                out += u'\r';
                break;
            case u'\\':
                out += u'\\';
                break;
            default:
                return std::nullopt;
        }
    }
    return out;
}

bool IsReserved(QChar c) {
    return QStringView(u" \t\n\"'\\><~|&;$*?#()`").contains(c);
}

}  // namespace

std::optional<QStringList> ParseDesktopEntryExec(const QString& exec) {
    const std::optional<QString> text = UnescapeString(exec);
    if (!text) {
        return std::nullopt;
    }
    QStringList arguments;
    QString current;
    // inArgument tells an empty quoted argument from no argument. A lone "" sets it and so yields
    // one empty string, while runs of blanks add nothing.
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < text->size(); ++i) {
        const QChar c = (*text)[i];
        if (c == u'%') {
            if (i + 1 == text->size() || (*text)[i + 1] != u'%') {
                return std::nullopt;  // a field code: none is ever written
            }
            current += u'%';
            inArgument = true;
            ++i;
        } else if (quoted) {
            if (c == u'"') {
                quoted = false;
            } else if (c == u'\\') {
                // The string escapes have already been applied at this point. So a literal
                // backslash inside quotes takes four in the file: "\\\\" unescapes to "\\", and
                // this step turns that into one.
                if (i + 1 == text->size() || !QStringView(u"\"`$\\").contains((*text)[i + 1])) {
                    return std::nullopt;
                }
                current += (*text)[++i];
            } else {
                current += c;
            }
        } else if (c == u' ') {
            if (inArgument) {
                arguments << current;
                current.clear();
                inArgument = false;
            }
        } else if (c == u'"') {
            quoted = true;
            inArgument = true;
        } else if (IsReserved(c)) {
            return std::nullopt;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (quoted) {
        return std::nullopt;
    }
    // The last argument has no blank after it and is added here. An empty or all-blank value gives
    // an empty list, not nothing.
    if (inArgument) {
        arguments << current;
    }
    return arguments;
}

std::optional<QString> DesktopEntryValue(const QString& content, const QString& key) {
    bool inGroup = false;
    for (const QString& line : content.split(u'\n')) {
        // Any line starting with '[' opens a group, and only the exact "[Desktop Entry]" header
        // turns matching on. A key under a later group is therefore not found.
        if (line.startsWith(u'[')) {
            inGroup = line == QStringLiteral("[Desktop Entry]");
        } else if (inGroup && line.startsWith(key + u'=')) {
            return line.mid(key.size() + 1);
        }
    }
    return std::nullopt;
}

}  // namespace velmora::test
