#pragma once

#include <QString>

#include "engine/comparisonoptions.h"
#include "engine/interaction.h"
#include "engine/scanresults.h"

namespace velmora {

// The rows as text, seven cells each (name, path, source size, source date, symbol, target date,
// target size, as the list shows them), in the list's order: tab-separated, or CSV when the
// extension is ".csv" (any case). UTF-8 with a byte-order mark, CR LF after every line.
// CSV cells are quoted with inner quotes doubled; in text cells a tab, CR or LF becomes a blank,
// so every row stays one line.
QString ExportText(const ScanResults& results, const ComparisonOptions& options, bool csv);

// Writes the file (replacing it whole). A failure is shown in an error box naming the file and
// the reason; the result says whether the file was written.
bool ExportList(const ScanResults& results, const ComparisonOptions& options,
                const QString& fileName, Interaction& interaction);

}  // namespace velmora
