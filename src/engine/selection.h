#pragma once

#include <QString>

#include "engine/comparejob.h"
#include "engine/comparisonoptions.h"
#include "engine/interaction.h"
#include "engine/scanresults.h"

namespace velmora {

// "" for 0, "1 item selected", "n items selected".
QString SelectionText(int selectedCount);
int SelectedCount(const ScanResults& results);

// "3 newer source files, 1 newer target file", or "No differences found"; followed by a note
// when folders could not be read.
QString StatusSummary(const ScanResults& results);

// Selects every row.
void SelectAll(ScanResults& results);
// Selects the rows that differ: "<" and ">", "?" under DifSizeNew, "-" under DifAttrNew.
// Other rows keep their selection.
void SelectDifferent(ScanResults& results, const ComparisonOptions& options);

// Change in selected: asks "OK to change in selected items c to >", then turns the selected
// rows whose symbol is `symbol` and that have a source into ">" rows and moves them between
// the counters. Returns whether anything was asked and confirmed.
bool ChangeInSelected(ScanResults& results, ResultSymbol symbol, Interaction& interaction);

// Adds the folders of the selected rows (a file's folder, a directory row's own directory) to
// the excluded lists of the job's Source and Target texts, each side where the row exists.
void ExcludeDirectories(CompareJob& job, const ScanResults& results);
// Adds "*" + extension of each selected file to the filter's exclude masks; files without an
// extension are skipped.
void ExcludeFileTypes(CompareJob& job, const ScanResults& results);
// Adds the name of each selected file to the filter's exclude masks.
void ExcludeNames(CompareJob& job, const ScanResults& results);

}  // namespace velmora
