#pragma once

#include <QString>
#include <cstdint>

#include "engine/comparejob.h"
#include "engine/comparisonoptions.h"
#include "engine/entrymap.h"
#include "engine/resultsymbol.h"
#include "engine/timerules.h"

namespace velmora {

struct ScanResults;

// The name of a directory row; a directory's key is its relative path joined with it.
inline constexpr QStringView kDirMarker = u" <DIR>";

enum class Side { Source, Target };

// One row of the result list. Compact: the cell texts are formatted on demand from the two
// entries, whose keys live in the scan's entry maps (the scan results keep them alive).
struct TMyListItem {
    const EntryRecord* SourceEntry = nullptr;  // nullptr when the source is missing
    const EntryRecord* TargetEntry = nullptr;  // nullptr when the target is missing
    int32_t SortIndex = 0;  // position before the last sort; tie-break of sorting
    ResultSymbol Symbol = ResultSymbol::Equal;
    bool Selected = true;  // the row's selection in the list
    // Its archive or backup copy failed: the row is neither copied nor deleted, so that the
    // only old version is not lost.
    bool Held = false;

    QStringView Key() const { return (SourceEntry ? SourceEntry : TargetEntry)->Key(); }
    // The name cell: the text after the key's last "/" (" <DIR>" for a directory row).
    QStringView Caption() const;
    // A folder on every side where it is present. Told by the entries, never by the name: a
    // file may be called " <DIR>".
    bool IsDirectoryRow() const {
        return (!SourceEntry || SourceEntry->IsDirectory()) &&
               (!TargetEntry || TargetEntry->IsDirectory());
    }
    bool HasSource() const { return SourceEntry != nullptr; }
    bool HasTarget() const { return TargetEntry != nullptr; }
    int64_t SourceSize() const { return SourceEntry ? SourceEntry->Data.Size : 0; }
    int64_t TargetSize() const { return TargetEntry ? TargetEntry->Data.Size : 0; }
    double SourceTime() const { return SourceEntry ? SourceEntry->Data.Time : 0; }
    double TargetTime() const { return TargetEntry ? TargetEntry->Data.Time : 0; }
};

// The path cell of a row: the key before its last "/", without it, unless that "/" ends the
// pair prefix of a job of several pairs ("2/").
QStringView PathCell(QStringView key, int pairCount);

// What BuildRow reads besides the two entries.
struct RowRules {
    RowRules(const CompareJob& job, const ComparisonOptions& options, const Tolerance& tolerance)
        : IncSource(job.IncSource),
          IncTarget(job.IncTarget),
          IncEqual(job.IncEqual),
          Options(options),
          Times(tolerance, options) {}

    bool IncSource;
    bool IncTarget;
    bool IncEqual;
    ComparisonOptions Options;
    TimeRules Times;
};

// A scan may hold a million rows at once. The icon is not kept either: the list looks it up per
// file type for the rows it shows.
static_assert(sizeof(TMyListItem) <= 24);

// Decides whether the key gets a row and with which symbol, selection and counter; appends the
// row to `results.RowList` and counts it. Either entry may be missing, not both.
void BuildRow(ScanResults& results, const EntryRecord* source, const EntryRecord* target,
              const RowRules& rules);

}  // namespace velmora
