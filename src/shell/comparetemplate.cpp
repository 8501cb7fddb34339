/*
 * Turns a compare template into a program call: the template is split into words by QProcess's
 * shell-like quoting, then the placeholders in each word are replaced. JoinCommandLine goes the
 * other way, quoting each word so that the same splitter gives it back unchanged.
 */
#include "shell/comparetemplate.h"

#include <QProcess>
#include <algorithm>

namespace velmora {

namespace {

// A '%' consumes the next character only when the pair is a known placeholder; a lone trailing '%'
// or an unknown pair is copied, so "50%x" stays "50%x". Replacements are never scanned again, so a
// source path holding "%t" stays literal.
QString SubstitutePlaceholders(QStringView word, const QString& source, const QString& target) {
    QString out;
    qsizetype at = 0;
    while (at < word.size()) {
        if (word[at] != u'%' || at + 1 == word.size()) {
            out += word[at++];
            continue;
        }
        switch (word[at + 1].unicode()) {
            case u'%':
                out += u'%';
                break;
            case u's':
            case u'S':  // no short names here: the path itself
                out += source;
                break;
            case u't':
            case u'T':
                out += target;
                break;
            default:
                out += u'%';
                ++at;
                continue;
        }
        at += 2;
    }
    return out;
}

// A run of n double quotes stands for n / 3 quote characters and, when n % 3 == 1, opens or
// closes a quoted part; so every run written here has n % 3 != 2.
void AppendQuoteRun(QString& out, int quotes, bool toggle) {
    out += QString(3 * quotes + (toggle ? 1 : 0), u'"');
}

void AppendWord(QString& out, const QString& word) {
    // Quotes are added only when the word holds whitespace, the same test the splitter uses to end
    // a word. The first quote run of a quoted word opens the quote and the last one closes it, so
    // a "b becomes "a """b".
    const bool quoted = std::any_of(word.begin(), word.end(), [](QChar c) { return c.isSpace(); });
    bool inQuote = false;
    int pendingQuotes = 0;
    for (const QChar c : word) {
        if (c == u'"') {
            ++pendingQuotes;
            continue;
        }
        AppendQuoteRun(out, pendingQuotes, inQuote != quoted);
        inQuote = quoted;
        pendingQuotes = 0;
        out += c;
    }
    AppendQuoteRun(out, pendingQuotes, inQuote);
}

}  // namespace

ProgramCall SplitCommandLine(const QString& line) {
    QStringList words = QProcess::splitCommand(line);
    // A blank or empty line gives no words and so the empty call.
    if (words.isEmpty()) {
        return {};
    }
    ProgramCall call;
    call.program = words.takeFirst();
    call.arguments = words;
    return call;
}

QString JoinCommandLine(const ProgramCall& call) {
    QString line;
    AppendWord(line, call.program);
    for (const QString& argument : call.arguments) {
        line += u' ';
        AppendWord(line, argument);
    }
    return line;
}

ProgramCall SubstituteCompareTemplate(const QString& compareTemplate, const QString& source,
                                      const QString& target) {
    ProgramCall call = SplitCommandLine(compareTemplate);
    call.program = SubstitutePlaceholders(call.program, source, target);
    for (QString& argument : call.arguments) {
        argument = SubstitutePlaceholders(argument, source, target);
    }
    return call;
}

}  // namespace velmora
