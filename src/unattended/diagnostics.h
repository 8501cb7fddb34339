#pragma once

#include <QString>

namespace velmora {

enum class Severity { Error, Warning, Note };

// One line on standard error, as every message of a run without a window reads:
// "velmo: error: text" (or "warning:", "note:"). Line breaks in `text` become blanks.
// Thread-safe.
void PrintDiagnostic(Severity severity, const QString& text);

}  // namespace velmora
