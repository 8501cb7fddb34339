/*
 * Checks two things: the conversion of Qt locale patterns into the program's own date format
 * language, and the file-name-safe date and time formats derived from a locale. In that language
 * minutes are "n" and hours "hh". A 12-hour pattern loses its AM/PM marker and so reads as
 * 24-hour. Quotes are kept only around literal text that holds letters the format would read.
 */
#include "unattended/pathsafeformat.h"

#include <gtest/gtest.h>

#include "engine/datetimeformat.h"
#include "unattended/expandpathtokens.h"

namespace velmora {
namespace {

TEST(PathSafeFormat, LocalePatternsInTheListsFormatLanguage) {
    struct Case {
        QString qtPattern;
        QString format;
    };
    // The "r." case shows that the period moves outside the quotes, since only the letter needs
    // them.
    const Case cases[] = {
        {"dd/MM/yyyy", "dd/MM/yyyy"},
        {"M/d/yy", "M/d/yy"},
        {"HH:mm:ss", "hh:nn:ss"},
        {"h:mm:ss AP", "h:nn:ss"},  // 12-hour without AM/PM: 24-hour
        {"AP h:mm:ss", "h:nn:ss"},
        {"d. MMMM yyyy", "d. MMMM yyyy"},
        {"yyyy'年'M'月'd'日'", "yyyy年M月d日"},  // no letters of ours: no quotes needed
        {"d 'de' MMMM", "d 'de' MMMM"},
        {"dd.MM.yyyy 'r.'", "dd.MM.yyyy 'r'."},
        {"HH 'h' mm", "hh 'h' nn"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatLanguagePattern(c.qtPattern), c.format) << c.qtPattern.toStdString();
    }
}

TEST(PathSafeFormat, TokensOfTheSystemsFormatsGiveFileNames) {
    const LocalDateTime moment{2026, 12, 3, 7, 5, 9, 0, 4};
    struct Case {
        const char* locale;
        QString dateText;
        QString timeText;
    };
    const Case cases[] = {
        {"en_GB", "03-12-2026", "07-05-09"},
        {"de_DE", "03.12.26", "07-05-09"},
        {"en_US", "12-3-26", "7-05-09"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        const QLocale locale(QLatin1String(c.locale));
        const QString date = PathSafeDateFormat(locale);
        const QString time = PathSafeTimeFormat(locale);
        // Both formats are applied to the fixed moment 2026-12-03 07:05:09; the locale's
        // separators come out as '-' or '.' in place of '/' and ':'.
        EXPECT_EQ(FormatDateTime(date, moment, locale), c.dateText) << date.toStdString();
        EXPECT_EQ(FormatDateTime(time, moment, locale), c.timeText) << time.toStdString();
        // Neither format may contain any character that is unsafe in file names; each is checked
        // in turn.
        for (const QString& format : {date, time}) {
            for (const QChar unsafe : QStringView(u"/:*?\"<>|")) {
                EXPECT_FALSE(format.contains(unsafe)) << format.toStdString();
            }
        }
    }
    const QDateTime now(QDate(2026, 12, 3), QTime(7, 5, 9));
    // With the system locale the expanded token must add no slash, so the result keeps only the
    // two slashes of "/arc/".
    EXPECT_EQ(ExpandPathTokens("/arc/|" + PathSafeDateFormat(QLocale::system()) + " " +
                                   PathSafeTimeFormat(QLocale::system()) + "|",
                               now)
                  .count(u'/'),
              2);
}

}  // namespace
}  // namespace velmora
