/*
 * Rewrites a locale's Qt date or time pattern in the list's format language and then makes it fit
 * a file name. One pass gathers quoted and non-letter text into a pending literal and turns each
 * run of one letter into a field. The literal, quoted where it holds letters, is written just
 * before each kept field, and a field with no equivalent is dropped together with the blank next
 * to it.
 */
#include "unattended/pathsafeformat.h"

#include "engine/datetimeformat.h"
#include "engine/localepattern.h"

namespace velmora {

namespace {

bool IsAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

QString FieldInFormatLanguage(QChar letter, qsizetype count) {
    switch (letter.unicode()) {
        case u'd':
            return QString(std::min<qsizetype>(count, 4), u'd');
        case u'M':
            return QString(std::min<qsizetype>(count, 4), u'M');
        case u'y':
            return count <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
        case u'h':
        case u'H':
            return count == 1 ? QStringLiteral("h") : QStringLiteral("hh");
        case u'm':
            return count == 1 ? QStringLiteral("n") : QStringLiteral("nn");
        case u's':
            return count == 1 ? QStringLiteral("s") : QStringLiteral("ss");
        case u'z':
            return count < 3 ? QStringLiteral("z") : QStringLiteral("zzz");
        default:
            return {};  // AM/PM, zones and anything else no file name needs
    }
}

// Literal text: letters need quotes, or they would read as fields; a quote inside stays out.
QString LiteralInFormatLanguage(const QString& text) {
    QString out;
    bool quoted = false;
    for (const QChar c : text) {
        const bool letter = IsAsciiLetter(c);
        // A quote opens where letters start and closes where they stop: the literal "at 5" becomes
        // "'at' 5".
        if (letter != quoted) {
            out += u'\'';
            quoted = letter;
        }
        out += c == u'\'' ? u'-' : c;
    }
    if (quoted) {
        out += u'\'';
    }
    return out;
}

QString PathSafe(const QString& format) {
    QString safe = format;
    // The single quotes that mark literals stay; only the listed characters become "-", so
    // "h:nn:ss" becomes "h-nn-ss".
    for (const QChar c : QStringView(u"/:*?\"<>|")) {
        safe.replace(c, u'-');
    }
    return safe;
}

}  // namespace

QString FormatLanguagePattern(const QString& qtPattern) {
    QString out;
    QString literal;
    bool dropped = false;  // a field was left out: the blank that framed it goes too
    qsizetype i = 0;
    const auto flushLiteral = [&] {
        out += LiteralInFormatLanguage(literal);
        literal.clear();
    };
    while (i < qtPattern.size()) {
        const QChar c = qtPattern[i];
        if (c == u'\'') {
            qsizetype end = i + 1;
            // Two quotes in a row outside a quoted part stand for one literal quote, as in Qt's
            // patterns.
            if (end < qtPattern.size() && qtPattern[end] == u'\'') {
                literal += u'\'';
                i += 2;
                continue;
            }
            while (end < qtPattern.size()) {
                if (qtPattern[end] == u'\'') {
                    if (end + 1 < qtPattern.size() && qtPattern[end + 1] == u'\'') {
                        literal += u'\'';
                        end += 2;
                        continue;
                    }
                    break;
                }
                literal += qtPattern[end++];
            }
            // Steps past the closing quote; an unclosed quote takes the rest of the pattern as
            // literal and ends the loop, since end + 1 then exceeds the size.
            i = end + 1;
            continue;
        }
        if (!IsAsciiLetter(c)) {
            literal += c;
            ++i;
            continue;
        }
        qsizetype count = 1;
        while (i + count < qtPattern.size() && qtPattern[i + count] == c) {
            ++count;
        }
        const QString field = FieldInFormatLanguage(c, count);
        if (field.isEmpty()) {
            // For Qt's "h:mm:ss AP" the blank before AP is cut and both A and P are dropped, so
            // the result is "h:nn:ss".
            if (literal.endsWith(u' ')) {
                literal.chop(1);
            }
            dropped = true;
        } else {
            // This applies only at the very start: for "AP h:mm" the blank after the dropped AP is
            // removed, giving "h:nn" rather than " h:nn".
            if (dropped && out.isEmpty() && literal.startsWith(u' ')) {
                literal.remove(0, 1);
            }
            flushLiteral();
            out += field;
            dropped = false;
        }
        i += count;
    }
    if (!dropped || !literal.trimmed().isEmpty()) {
        flushLiteral();
    }
    return out;
}

QString PathSafeDateFormat(const QLocale& locale) {
    return PathSafe(FormatLanguagePattern(ShortDatePattern(locale)));
}

QString PathSafeTimeFormat(const QLocale& locale) {
    return PathSafe(FormatLanguagePattern(LongTimePattern(locale)));
}

}  // namespace velmora
