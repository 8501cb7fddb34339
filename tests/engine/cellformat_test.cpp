/*
 * Tests of the text shown in list cells: sizes with units and separators, times under DTFormat
 * patterns or the locale's default, and the cells of every column. The fixture sets TZ to
 * Europe/Berlin before each test, so turning a file time into local time gives the same result on
 * any machine. SummerStamp builds day counts from an instant in UTC milliseconds. kBerlinWinter
 * goes in as the UTC offset wherever one is asked for. One test switches TZ to UTC for itself, and
 * the next SetUp sets it back.
 */
#include "engine/cellformat.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "engine/datetimeformat.h"
#include "engine/scanresults.h"
#include "platform/attributes.h"
#include "platform/daycount.h"

namespace velmora {
namespace {

constexpr int64_t kSummerNoonUtc = 1719835200;  // 2024-07-01 12:00:00 UTC, 14:00 in Berlin
// An offset of 3600 seconds, passed as the UTC offset to DayCountFromFileTime, FormatTime and
// ScanResults.
constexpr int64_t kBerlinWinter = 3600;

class CellFormat : public ::testing::Test {
protected:
    // The last argument of setenv overwrites any TZ already set, and tzset makes the C library
    // read the new value.
    void SetUp() override {
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
    }
    // The extra milliseconds are split into whole seconds and nanoseconds; with 250 the file time
    // gets 250 * 1000000 nanoseconds, which the patterns show as ".250".
    static double SummerStamp(int64_t extraMs = 0) {
        const int64_t ms = kSummerNoonUtc * 1000 + extraMs;
        return DayCountFromFileTime({ms / 1000, static_cast<uint32_t>(ms % 1000) * 1000000},
                                    kBerlinWinter);
    }
};

// The cases show what each format number does. Format 0 gives plain bytes, 1 to 3 give kB, MB or
// GB, and 4 picks the unit. Units round up, so 1048577 bytes show as "2 MB". Format 1 falls back
// to bytes when the two sides differ, unless SizeEven is set. Grouping stops after three
// separators, so 1234567890123 gives "1234.567.890.123".
TEST_F(CellFormat, SizeTable) {
    struct Case {
        int format;
        bool even;
        const char16_t* sep;
        int64_t size;
        int64_t other;  // the other side's size; -2: the other side is missing
        const char16_t* expected;
    };
    const Case cases[] = {
        {1, false, u".", 1, 1024, u"1"},  // sizes differ: bytes
        {1, false, u".", 1024, 1, u"1.024"},
        {1, true, u".", 1, 1024, u"1 kB"},  // SizeEven: the unit anyway
        {1, true, u".", 1024, 1, u"1 kB"},
        {4, false, u".", 1023, -2, u"1.023"},
        {4, false, u".", 1024, -2, u"1 kB"},
        {4, false, u".", 1048577, -2, u"2 MB"},
        {4, false, u".", 1048577, 1048577, u"2 MB"},
        {3, false, u",", 1, -2, u"1 GB"},
        {1, false, u",", 0, -2, u"0 kB"},
        {0, false, u"", 1234567, -2, u"1234567"},
        {0, false, u".", 1234567, -2, u"1.234.567"},
        {0, false, u"'", 1000, -2, u"1'000"},
        {0, false, u".", 1234567890123, -2, u"1234.567.890.123"},
        {0, false, u"., ", 12345, -2, u"12.345"},  // only the first character counts
        // The largest sizes: rounding up must not overflow.
        {0, false, u".", 0, -2, u"0"},
        {4, false, u".", 0, -2, u"0"},
        {3, false, u".", 1023, -2, u"1 GB"},
        {0, false, u".", INT64_MAX, -2, u"9223372036.854.775.807"},
        {4, false, u".", INT64_MAX, -2, u"8.589.934.592 GB"},
        {1, true, u"", INT64_MAX, -2, u"9007199254740992 kB"},
        {2, false, u"", INT64_MAX - 1, -2, u"8796093022208 MB"},
        {3, false, u".", INT64_MAX - (int64_t{1} << 30) + 1, -2, u"8.589.934.591 GB"},  // exact
        {3, false, u".", INT64_MAX - (int64_t{1} << 30) + 2, -2, u"8.589.934.592 GB"},
        {1, false, u".", INT64_MIN, -2, u"-9007199254740992 kB"},
    };
    // An other size of -2 means no target pointer is passed, so the size is formatted as if only
    // one side existed.
    for (const Case& c : cases) {
        ComparisonOptions options;
        options.SizeFormat = c.format;
        options.SizeEven = c.even;
        options.SizeSep = QString::fromUtf16(c.sep);
        // Times and attributes are zero because only the sizes take part.
        const EntryData self{0, c.size, 0};
        const EntryData other{0, c.other, 0};
        const EntryData* target = c.other == -2 ? nullptr : &other;
        EXPECT_EQ(FormatSize(c.size, &self, target, options), QString::fromUtf16(c.expected))
            << c.size << " format " << c.format;
    }
}

TEST_F(CellFormat, TimePatternTable) {
    struct Case {
        const char16_t* pattern;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"yyyy-mm-dd hh:nn:ss.zzz", u"2024-07-01 14:00:00.250"},
        {u"d/m/yy h:n:s z", u"1/7/24 14:0:0 250"},
        {u"dddd, mmmm d", u"Monday, July 1"},
        {u"ddd mmm", u"Mon Jul"},
        {u"hh:mm", u"14:00"},  // m after h means minutes
        {u"h am/pm", u"2 pm"},
        {u"hh AM/PM", u"02 PM"},
        {u"h a/p", u"2 p"},
        {u"'at' hh \"o'clock\"", u"at 14 o'clock"},
        {u"YYYY", u"2024"},
    };
    for (const Case& c : cases) {
        ComparisonOptions options;
        options.DTFormat = QString::fromUtf16(c.pattern);
        EXPECT_EQ(FormatTime(SummerStamp(250), kBerlinWinter, options),
                  QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.pattern).toStdString();
    }
}

// Locales whose own patterns hold fields a file time cannot fill (a day period, a zone in
// brackets) or invisible direction marks around "/": the default cell and a "/" of DTFormat
// show the date and time in digits and separators a reader can see, nothing else.
TEST_F(CellFormat, EveryLocaleGivesAReadableDate) {
    struct Case {
        const char* locale;
        int year;         // as the locale's short date writes 2024
        bool twelveHour;  // the default time keeps the locale's own AM/PM
    };
    const Case cases[] = {{"zh_TW", 2024, false}, {"ca_ES", 24, false}, {"fa_IR", 2024, false},
                          {"ar_EG", 2024, true},  {"en_US", 24, true},  {"de_DE", 24, false}};
    // The local time is built field by field, so no time zone takes part in this test.
    LocalDateTime t;
    t.year = 2024, t.month = 3, t.day = 5, t.hour = 13, t.minute = 7, t.second = 9;
    for (const Case& c : cases) {
        const QLocale locale(QString::fromLatin1(c.locale));
        struct Shown {
            QString text;
            QString amPm;
            QList<int> numbers;
        };
        // There are two texts per locale. The first is the default text, where a twelve-hour
        // locale shows hour 1 followed by its PM text. The second is an explicit pattern, which
        // always gives a four-digit year and hour 13.
        const Shown shown[] = {
            {DefaultDateTimeText(t, locale),
             c.twelveHour ? locale.pmText() : QString(),
             {c.year, 3, 5, c.twelveHour ? 1 : 13, 7, 9}},
            {FormatDateTime("d/m/yyyy h:nn:ss", t, locale), QString(), {2024, 3, 5, 13, 7, 9}},
        };
        for (const Shown& s : shown) {
            SCOPED_TRACE(std::string(c.locale) + ": " + s.text.toStdString());
            QString rest = s.text;
            // The PM text is letters, so it is cut off first with its separating space, or the
            // separator check below would fail on it.
            if (!s.amPm.isEmpty()) {
                ASSERT_TRUE(rest.endsWith(u' ' + s.amPm));
                rest.chop(s.amPm.size() + 1);
            }
            // Numbers in the locale's own digits, kept apart by visible separators only.
            QList<int> numbers;
            QString number;
            // Digits of any script are mapped to ASCII through digitValue, and the space added at
            // the end flushes the last number. For "5.3.24 13:07:09", the numbers are 5, 3, 24,
            // 13, 7 and 9.
            for (const QChar ch : rest + u' ') {
                if (ch.digitValue() >= 0) {
                    number += QChar(u'0' + ch.digitValue());
                    continue;
                }
                // Any other character, such as an invisible direction mark, fails here, and its
                // code point is printed in hex.
                ASSERT_TRUE(QStringLiteral(" /-.:").contains(ch))
                    << "U+" << std::hex << int(ch.unicode());
                if (!number.isEmpty()) {
                    numbers.append(number.toInt());
                }
                number.clear();
            }
            QList<int> expected = s.numbers;
            // Both lists are sorted because locales put day, month and year in different orders;
            // only the set of numbers is compared.
            std::sort(numbers.begin(), numbers.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(numbers, expected);
        }
    }
}

// An empty DTFormat gives the short date and the long time. When the local time is exactly
// midnight, the time part is left out and only the date remains.
TEST_F(CellFormat, DefaultTimeIsShortDateAndLongTimeWithoutTimeAtMidnight) {
    const ComparisonOptions options;
    const QString afternoon = FormatTime(SummerStamp(), kBerlinWinter, options);
    EXPECT_TRUE(afternoon.startsWith("7/1/24 2:00:00")) << afternoon.toStdString();
    EXPECT_TRUE(afternoon.endsWith("PM")) << afternoon.toStdString();
    const int64_t midnightUtc = 1719784800;  // 2024-07-01 00:00 in Berlin
    const double midnight = DayCountFromFileTime({midnightUtc, 0}, kBerlinWinter);
    EXPECT_EQ(FormatTime(midnight, kBerlinWinter, options), "7/1/24");
}

// Here TZ is UTC and the offset is 0, so the expected texts are UTC wall-clock times. Years that
// four digits cannot write are given a sign and written in full, the same way for both patterns.
// The last instant of year 9999 still goes through the pattern or the locale.
TEST_F(CellFormat, YearsThatFourDigitsCannotWriteAreWrittenInFullWhateverThePattern) {
    setenv("TZ", "UTC", 1);
    tzset();
    const struct {
        FileTime time;
        const char* expected;
    } cases[] = {
        {{253402300800, 0}, "+10000-01-01 00:00:00"},
        {{-62162121600 + 3723, 0}, "+0000-02-29 01:02:03"},
        {{-62198755200, 0}, "-0001-01-01 00:00:00"},
        {{253402300799, 0}, nullptr},  // 9999-12-31 23:59:59: the pattern and the locale
    };
    for (const auto& c : cases) {
        // Each instant is formatted with the default pattern and with a two-digit-year pattern,
        // and the full-year form must ignore both.
        for (const QString& pattern : {QString(), QStringLiteral("yy/mm/dd")}) {
            ComparisonOptions options;
            options.DTFormat = pattern;
            const QString text = FormatTime(DayCountFromFileTime(c.time, 0), 0, options);
            if (c.expected != nullptr) {
                EXPECT_EQ(text, c.expected) << pattern.toStdString();
            } else {
                EXPECT_TRUE(text.startsWith(pattern.isEmpty() ? "12/31/99 11:59:59" : "99/12/31"))
                    << text.toStdString();
            }
        }
    }
}

// CellText is checked for every column tag of a directory pair and a file that exists only on the
// source side. The directory shows "-" in its size, time and last two cells, while the one-sided
// file leaves its last two cells empty. DTFormat "yyyy" reduces the time cell to "2024".
TEST_F(CellFormat, CellsOfFilesDirectoriesAndMissingSides) {
    EntryMap source;
    EntryMap target;
    source.Insert(u"docs/ <DIR>", {0, -1, kAttrDirectory});
    target.Insert(u"docs/ <DIR>", {0, -1, kAttrDirectory});
    source.Insert(u"docs/a.txt", {SummerStamp(), 1234, 0});
    ScanResults results;
    results.PairCount = 1;
    results.ScanUtcOffset = kBerlinWinter;
    ComparisonOptions options;
    options.SizeSep = ".";
    options.DTFormat = "yyyy";
    // This is a linear search that returns nullptr when the key is absent, so a wrong key shows up
    // as a missing side in the cells.
    const auto at = [](const EntryMap& map, QStringView key) {
        for (const EntryRecord& record : map) {
            if (record.Key() == key) {
                return &record;
            }
        }
        return static_cast<const EntryRecord*>(nullptr);
    };
    TMyListItem dir;
    dir.SourceEntry = at(source, u"docs/ <DIR>");
    dir.TargetEntry = at(target, u"docs/ <DIR>");
    dir.Symbol = ResultSymbol::Equal;
    TMyListItem file;
    file.SourceEntry = at(source, u"docs/a.txt");
    file.Symbol = ResultSymbol::SourceNewer;
    ASSERT_EQ(file.Caption(), QStringView(u"a.txt"));
    // The expected texts are listed in tag order, and ColumnOfTag maps each tag to its column.
    const QStringList dirCells = {" <DIR>", "docs", "-", "-", "=", "-", "-"};
    const QStringList fileCells = {"a.txt", "docs", "1.234", "2024", ">", "", ""};
    for (int tag = 0; tag < kColumnCount; ++tag) {
        EXPECT_EQ(CellText(results, dir, ColumnOfTag(tag), options), dirCells[tag]) << tag;
        EXPECT_EQ(CellText(results, file, ColumnOfTag(tag), options), fileCells[tag]) << tag;
    }
}

}  // namespace
}  // namespace velmora
