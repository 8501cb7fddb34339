#pragma once

#include <QLocale>
#include <QString>

namespace velmora {

// A Qt date or time pattern written in the date-time format language of the list (DTFormat):
// d..dddd, M..MMMM, yy/yyyy, h/hh (24-hour), nn for minutes, ss, z/zzz, other text in single
// quotes. AM/PM cannot be written without a "/", which ends a path token: a 12-hour pattern
// becomes a 24-hour one without it.
QString FormatLanguagePattern(const QString& qtPattern);

// The locale's short date format, or its long time format, in the list's format language, with
// every character that a file name cannot hold on the desktop (/ : * ? " < > |, and the quote
// that no path token could carry) replaced by "-". The archive and backup token items write
// these between two "|".
QString PathSafeDateFormat(const QLocale& locale = QLocale::system());
QString PathSafeTimeFormat(const QLocale& locale = QLocale::system());

}  // namespace velmora
