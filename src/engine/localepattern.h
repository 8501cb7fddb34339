#pragma once

#include <QLocale>
#include <QString>

namespace velmora {

// A locale's date or time pattern (Qt's pattern language) reduced to what a file time can
// show readably: the fields d, M, y, h, H, m, s, z and AM/PM with the text between them. Every
// other field goes (the zone "t", which file times do not carry; fields Qt cannot format, such
// as the day period "B", which it would print as a letter) together with the brackets and
// blanks that only framed it; invisible direction marks go too. A 12-hour field left without
// its AM/PM becomes a 24-hour one. The result is again a Qt pattern.
QString ReadableLocalePattern(const QString& pattern);

// The locale's short date pattern, made readable.
QString ShortDatePattern(const QLocale& locale);

}  // namespace velmora
