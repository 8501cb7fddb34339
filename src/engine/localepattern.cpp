#include "engine/localepattern.h"

#include <initializer_list>
#include <vector>

namespace velmora {

namespace {

struct Token {
    bool field = false;
    QString text;         // a field's letters, or a literal's unquoted text
    bool framed = false;  // a literal that stood next to a field that was dropped
};

bool IsAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Fields, literals and quoted text ('' is a quote) of a Qt pattern.
std::vector<Token> Tokenize(const QString& pattern) {
    std::vector<Token> tokens;
    const auto literal = [&tokens](const QString& text) {
        if (tokens.empty() || tokens.back().field) {
            tokens.push_back(Token{false, QString(), false});
        }
        tokens.back().text += text;
    };
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        if (c == u'\'') {
            if (i + 1 < pattern.size() && pattern[i + 1] == u'\'') {
                literal(QStringLiteral("'"));
                i += 2;
                continue;
            }
            qsizetype end = i + 1;
            QString text;
            while (end < pattern.size()) {
                if (pattern[end] == u'\'') {
                    if (end + 1 < pattern.size() && pattern[end + 1] == u'\'') {
                        text += u'\'';
                        end += 2;
                        continue;
                    }
                    break;
                }
                text += pattern[end++];
            }
            literal(text);
            i = end + 1;
            continue;
        }
        if (!IsAsciiLetter(c)) {
            literal(QString(c));
            ++i;
            continue;
        }
        qsizetype count = 1;
        if ((c == u'a' || c == u'A') && i + 1 < pattern.size() &&
            (pattern[i + 1] == u'p' || pattern[i + 1] == u'P')) {
            count = 2;
        } else {
            while (i + count < pattern.size() && pattern[i + count] == c) {
                ++count;
            }
        }
        tokens.push_back(Token{true, pattern.mid(i, count), false});
        i += count;
    }
    return tokens;
}

bool IsKnownField(const QString& field) {
    const QChar c = field.front();
    if (c == u'a' || c == u'A') {
        return true;  // AM/PM
    }
    const qsizetype n = field.size();
    switch (c.unicode()) {
        case u'd':
        case u'M':
            return n <= 4;
        case u'y':
            return n == 2 || n == 4;
        case u'h':
        case u'H':
        case u'm':
        case u's':
            return n <= 2;
        case u'z':
            return n == 1 || n == 3;
        default:
            return false;
    }
}

QString WithoutInvisibleMarks(const QString& text) {
    QString out;
    for (const QChar c : text) {
        if (c.category() != QChar::Other_Format) {
            out += c;
        }
    }
    return out;
}

// What framed a dropped field: brackets, and the blanks and commas around it.
QString WithoutFrame(const QString& text) {
    QString inner;
    for (const QChar c : text) {
        if (c != u'(' && c != u')' && c != u'[' && c != u']' && c != u'{' && c != u'}') {
            inner += c;
        }
    }
    QString core = inner.simplified();
    while (core.endsWith(u',')) {
        core.chop(1);
    }
    if (core.isEmpty()) {
        return QStringLiteral(" ");
    }
    const bool blankBefore = !inner.isEmpty() && inner.front().isSpace();
    const bool blankAfter = !inner.isEmpty() && inner.back().isSpace();
    return (blankBefore ? QStringLiteral(" ") : QString()) + core +
           (blankAfter ? QStringLiteral(" ") : QString());
}

// Literal text as a Qt pattern reads it back: in quotes, a quote inside doubled. Leading quotes
// are written as "''" before the quotes: "''''" would read as two quotes, not one.
QString Quoted(const QString& text) {
    QString out;
    qsizetype i = 0;
    while (i < text.size() && text[i] == u'\'') {
        out += QStringLiteral("''");
        ++i;
    }
    if (i < text.size()) {
        QString rest = text.mid(i);
        rest.replace(QStringLiteral("'"), QStringLiteral("''"));
        out += u'\'' + rest + u'\'';
    }
    return out;
}

}  // namespace

QString ReadableLocalePattern(const QString& pattern) {
    std::vector<Token> kept;
    bool dropped = false;
    for (Token& token : Tokenize(pattern)) {
        if (token.field && !IsKnownField(token.text)) {
            dropped = true;
            if (!kept.empty() && !kept.back().field) {
                kept.back().framed = true;
            }
            continue;
        }
        if (!token.field) {
            token.text = WithoutInvisibleMarks(token.text);
            token.framed = dropped;
            if (!kept.empty() && !kept.back().field) {
                kept.back().text += token.text;
                kept.back().framed = kept.back().framed || token.framed;
                dropped = false;
                continue;
            }
        }
        if (token.field && dropped && !kept.empty() && kept.back().field) {
            // Fields that only a dropped one kept apart ("dd" B "d") would merge into another.
            kept.push_back(Token{false, QStringLiteral(" "), true});
        }
        dropped = false;
        kept.push_back(token);
    }
    // Text before the first field or after the last one that framed a dropped field is left
    // with nothing to frame; other such text ("." after the day, a unit after the seconds)
    // stays.
    for (Token* end :
         {kept.empty() ? nullptr : &kept.front(), kept.empty() ? nullptr : &kept.back()}) {
        if (end != nullptr && !end->field && end->framed) {
            end->text = WithoutFrame(end->text).trimmed();
            end->framed = false;
        }
    }
    std::erase_if(kept, [](const Token& token) { return !token.field && token.text.isEmpty(); });
    bool hasAmPm = false;
    for (const Token& token : kept) {
        hasAmPm = hasAmPm || (token.field && token.text.front().toLower() == u'a');
    }
    QString out;
    for (const Token& token : kept) {
        if (token.field) {
            const QString field = !hasAmPm && token.text.front() == u'h'
                                      ? QString(token.text).replace(u'h', u'H')
                                      : token.text;
            // "HH" then "h" made 24-hour would read as one "HHH".
            if (!out.isEmpty() && out.back() == field.front()) {
                out += QStringLiteral("' '");
            }
            out += field;
        } else {
            // Fields must stay apart: "d" next to "M" would read as one number.
            const QString text = token.framed ? WithoutFrame(token.text) : token.text;
            out += Quoted(text.isEmpty() ? QStringLiteral(" ") : text);
        }
    }
    return out;
}

QString ShortDatePattern(const QLocale& locale) {
    return ReadableLocalePattern(locale.dateFormat(QLocale::ShortFormat));
}

}  // namespace velmora
