#pragma once

#include <QLocale>
#include <QString>

#include "platform/daycount.h"

namespace velmora {

// Formats a local date and time with a pattern of d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn
// s ss z zzz am/pm a/p, "quoted" or 'quoted' text, and / and : for the locale's date and time
// separators. An "m" right after an "h" means minutes. Letters are case-insensitive. A year
// outside 1..9999 gives ExpandedDateTimeText instead.
QString FormatDateTime(const QString& pattern, const LocalDateTime& time, const QLocale& locale);

// The locale's long time pattern, made readable (ReadableLocalePattern): no time-zone field,
// which file times do not carry.
QString LongTimePattern(const QLocale& locale);

// The locale's short date, a blank and its long time; the time is left out at exactly midnight.
// A year outside 1..9999 gives ExpandedDateTimeText instead.
QString DefaultDateTimeText(const LocalDateTime& time, const QLocale& locale);

// ISO 8601's expanded form, "+292277026596-12-04 15:22:30" or "-0044-03-15 12:00:00": the sign
// and every digit of the year (at least four), whatever the locale and pattern. Used for years
// that four digits cannot write, where a locale's two-digit year or a four-digit field would
// show another, plausible date (a file of the year 292277026596 is not one of 1996).
QString ExpandedDateTimeText(const LocalDateTime& time);

}  // namespace velmora
