/*
 * Turns a LocalDateTime into text, either through a user pattern or as the locale's short date and
 * long time. FormatDateTime reads the pattern one run at a time: a run is one letter repeated with
 * case ignored, a quoted string or an am/pm marker, and each run becomes a field. An m run means
 * minutes when the previous letter run was h. The / and : separators come from the locale's
 * readable patterns. Both entry points switch to ExpandedDateTimeText for years outside 1..9999.
 */
#include "engine/datetimeformat.h"

#include <QDate>
#include <QTime>

#include "engine/localepattern.h"

namespace velmora {

namespace {

// Zero-pads to at least two digits: 7 gives "07", while 123 stays "123".
QString TwoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// The first character of a readable locale pattern that is neither a letter nor a quote, nor a
// blank, or `fallback`.
QChar SeparatorOf(const QString& localePattern, QChar fallback) {
    // In a pattern such as "dd.MM.yyyy" the first such character is ".", so a "/" in the user's
    // pattern is written as ".".
    for (const QChar c : localePattern) {
        if (!c.isLetter() && c != u'\'' && c != u' ') {
            return c;
        }
    }
    return fallback;
}

// Compares with case ignored. Near the end of the pattern, mid returns fewer characters than
// `word`, so the match simply fails.
bool MatchesAt(const QString& pattern, qsizetype i, QStringView word) {
    return pattern.mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// Any am/pm or a/p outside quoted text switches every h field to a 12-hour clock, including one
// that comes before the marker.
bool HasTwelveHourSpecifier(const QString& pattern) {
    QChar quote;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (!quote.isNull()) {
            if (c == quote) {
                quote = QChar();
            }
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (MatchesAt(pattern, i, u"am/pm") || MatchesAt(pattern, i, u"a/p")) {
            return true;
        }
    }
    return false;
}

// Only these years can be written with four digits; the callers send the rest to
// ExpandedDateTimeText.
bool HasFourDigitYear(const LocalDateTime& t) {
    return t.year >= 1 && t.year <= 9999;
}

// Takes the halves around the slash, keeping the pattern's case: "am/pm" gives "am" or "pm", and
// "a/p" gives "a" or "p".
QString AmPmText(QStringView specifier, bool pm) {
    const QString text = pm ? specifier.mid(specifier.size() / 2 + 1).toString()
                            : specifier.left(specifier.size() / 2).toString();
    return text;
}

}  // namespace

// Its result serves both the default date-time text and the separator that replaces ":".
QString LongTimePattern(const QLocale& locale) {
    return ReadableLocalePattern(locale.timeFormat(QLocale::LongFormat));
}

QString ExpandedDateTimeText(const LocalDateTime& t) {
    // The sign is written on its own, so the digits are the year's absolute value padded to four:
    // year -44 gives "-0044".
    const QString year = QString::number(t.year < 0 ? -t.year : t.year);
    return QStringLiteral("%1%2-%3-%4 %5:%6:%7")
        .arg(QChar(t.year < 0 ? u'-' : u'+'))
        .arg(year, 4, QLatin1Char('0'))
        .arg(TwoDigits(t.month), TwoDigits(t.day), TwoDigits(t.hour), TwoDigits(t.minute),
             TwoDigits(t.second));
}

QString FormatDateTime(const QString& pattern, const LocalDateTime& t, const QLocale& locale) {
    if (!HasFourDigitYear(t)) {
        return ExpandedDateTimeText(t);
    }
    // Decided once for the whole pattern, so an h run that comes before the marker also uses the
    // 12-hour clock.
    const bool twelveHour = HasTwelveHourSpecifier(pattern);
    // Used only for weekday names and the locale's date texts.
    const QDate date(static_cast<int>(t.year), t.month, t.day);
    QString out;
    QChar lastToken;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        const QChar token = c.toLower();
        qsizetype count = 1;
        // The run length counts the following characters that are equal with case ignored, so
        // "Ddd" is one run of three.
        while (i + count < pattern.size() && pattern[i + count].toLower() == token) {
            ++count;
        }
        // Quoted text is copied without its quotes, and the copy stops at the next identical
        // quote. An unclosed quote copies the rest of the pattern.
        if (c == u'"' || c == u'\'') {
            const qsizetype end = pattern.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end;
            out += pattern.mid(i + 1, stop - i - 1);
            i = end < 0 ? pattern.size() : end + 1;
            continue;
        }
        // Tested before the switch, whose default branch would otherwise copy the "a" as plain
        // text.
        if (token == u'a' && (MatchesAt(pattern, i, u"am/pm") || MatchesAt(pattern, i, u"a/p"))) {
            const qsizetype length = MatchesAt(pattern, i, u"am/pm") ? 5 : 3;
            out += AmPmText(QStringView(pattern).mid(i, length), t.hour >= 12);
            i += length;
            continue;
        }
        switch (token.unicode()) {
            case u'd':
                if (count == 1) {
                    out += QString::number(t.day);
                } else if (count == 2) {
                    out += TwoDigits(t.day);
                } else if (count == 3) {
                    out += locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
                } else if (count == 4) {
                    out += locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
                } else {
                    // Five d's give the locale's short date, and six or more give its long date.
                    out += count == 5 ? locale.toString(date, ShortDatePattern(locale))
                                      : locale.toString(date, QLocale::LongFormat);
                }
                break;
            case u'm':
                // An m or mm after an h field, with only non-letters in between, is minutes. So
                // "hh:mm" writes minutes, while "mm/dd" writes the month.
                if (count <= 2 && lastToken == u'h') {
                    out += count == 1 ? QString::number(t.minute) : TwoDigits(t.minute);
                } else if (count == 1) {
                    out += QString::number(t.month);
                } else if (count == 2) {
                    out += TwoDigits(t.month);
                } else {
                    // Three m's give the short month name, and four or more give the long one.
                    out += locale.monthName(
                        t.month, count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
                }
                break;
            case u'y':
                // A yy run takes the year mod 100, so 2024 gives "24". Three or more y's write
                // four digits, padded for years below 1000.
                out += count <= 2 ? TwoDigits(static_cast<int>(t.year % 100))
                                  : QStringLiteral("%1").arg(t.year, 4, 10, QLatin1Char('0'));
                break;
            case u'h': {
                int hour = t.hour;
                if (twelveHour) {
                    // Maps 0 to 12 and 13 to 1.
                    hour = hour % 12 == 0 ? 12 : hour % 12;
                }
                out += count == 1 ? QString::number(hour) : TwoDigits(hour);
                break;
            }
            case u'n':
                out += count == 1 ? QString::number(t.minute) : TwoDigits(t.minute);
                break;
            case u's':
                out += count == 1 ? QString::number(t.second) : TwoDigits(t.second);
                break;
            case u'z':
                // One or two z's write the milliseconds unpadded (5 gives "5"); three or more pad
                // them to three digits ("005").
                out += count < 3 ? QString::number(t.millisecond)
                                 : QStringLiteral("%1").arg(t.millisecond, 3, 10, QLatin1Char('0'));
                break;
            case u'/':
                // Each "/" in the run becomes the locale's date separator, or "/" when the locale
                // pattern has none.
                out += QString(count, SeparatorOf(ShortDatePattern(locale), u'/'));
                break;
            case u':':
                out += QString(count, SeparatorOf(LongTimePattern(locale), u':'));
                break;
            default:
                // Any other character, including an unknown letter, is copied as it stands, the
                // whole run at once.
                out += pattern.mid(i, count);
                break;
        }
        // Only letter runs update lastToken, so a separator between h and m keeps the minute
        // reading.
        if (token.isLetter()) {
            lastToken = token;
        }
        i += count;
    }
    return out;
}

QString DefaultDateTimeText(const LocalDateTime& t, const QLocale& locale) {
    if (!HasFourDigitYear(t)) {
        return ExpandedDateTimeText(t);
    }
    const QString date =
        locale.toString(QDate(static_cast<int>(t.year), t.month, t.day), ShortDatePattern(locale));
    // A time of exactly midnight, down to the millisecond, shows the date alone.
    if (t.hour == 0 && t.minute == 0 && t.second == 0 && t.millisecond == 0) {
        return date;
    }
    const QTime time(t.hour, t.minute, t.second, t.millisecond);
    return date + u' ' + locale.toString(time, LongTimePattern(locale));
}

}  // namespace velmora
