#pragma once

#include <QDateTime>
#include <QString>

namespace velmora {

// Expands the tokens of an archive or backup folder, each between two "|": a single digit 1..9
// is a serial number of that many digits, the first for which no folder of the whole resulting
// path exists yet ("/arc/|2|" gives "/arc/02" when "/arc/01" exists); anything else is a date
// and time format in the DTFormat language, filled with `now` ("/arc/|yyyy-mm-dd|").
// Malformed input: "||" expands to nothing, and a "|" without a closing one is kept as it is,
// with the rest of the text. Expanded text is never expanded again, so this always ends.
QString ExpandPathTokens(const QString& path, const QDateTime& now = QDateTime::currentDateTime());

}  // namespace velmora
