#pragma once

#include <QString>
#include <cstdint>

#include "engine/column.h"
#include "engine/comparisonoptions.h"
#include "engine/entrymap.h"
#include "engine/rows.h"

namespace velmora {

struct ScanResults;

// A size cell: in bytes, or in kB/MB/GB (rounded up) by `SizeFormat`, grouped with the first
// character of `SizeSep`. Two present entries of different sizes show bytes unless `SizeEven`.
QString FormatSize(int64_t size, const EntryData* source, const EntryData* target,
                   const ComparisonOptions& options);

// A date cell: the true local time of a day count made with `scanUtcOffset`, formatted with
// `DTFormat` or, when that is empty, as the locale's short date and long time (the time left out
// at exactly midnight).
QString FormatTime(double time, int64_t scanUtcOffset, const ComparisonOptions& options);

// The text of one cell of a row. Missing sides give empty cells; directory rows show "-" for
// sizes and dates.
QString CellText(const ScanResults& results, const TMyListItem& row, Column column,
                 const ComparisonOptions& options);

}  // namespace velmora
