#pragma once

#include <QLocale>
#include <QString>

#include "platform/daycount.h"

namespace velmora {

// Formats a local date and time with a pattern of d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn
// s ss z zzz am/pm a/p, "quoted" or 'quoted' text, and / and : for the locale's date and time
// separators. An "m" right after an "h" means minutes. Letters are case-insensitive.
QString FormatDateTime(const QString& pattern, const LocalDateTime& time, const QLocale& locale);

// The locale's long time pattern without a time-zone field, which file times do not carry.
QString LongTimePattern(const QLocale& locale);

// The locale's short date, a blank and its long time; the time is left out at exactly midnight.
QString DefaultDateTimeText(const LocalDateTime& time, const QLocale& locale);

}  // namespace velmora
