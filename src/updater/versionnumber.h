#pragma once

#include <QString>
#include <optional>

namespace velmora {

// A version text read as an integer, a period and a decimal number: integer × 1000 + number.
// The part after the period counts as a whole number, not as a fraction: 3.50 is 3050, 3.5 is
// 3005, 4.1 is 4001, 0.1.0 is 1 (the number "1.0" after the first period). Blanks before the
// integer and text after the number are ignored. A text without that form ("", "3", "v3.5",
// "3.x") has no number: such a version is never newer nor older than another.
std::optional<double> VersionNumber(const QString& text);

// Whether `last` is a later version than `own`; false when either has no number.
bool IsNewerVersion(const QString& own, const QString& last);

}  // namespace velmora
