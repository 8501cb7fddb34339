#pragma once

#include "engine/comparejob.h"
#include "engine/interaction.h"
#include "engine/scandriver.h"

namespace velmora {

// The main window's commands on the result list that touch no files. Call them on the thread
// that owns the list; each does nothing while a scan or refresh runs, since the rows are being
// rebuilt on the scan's thread. Status texts go out through the Interaction.
class ResultListCommands {
public:
    ResultListCommands(ScanDriver& driver, Interaction& interaction);

    // A header click: sorts by the column (the same one again reverses the direction); the
    // selection travels with the rows.
    void MainListColumnClick(int tag);
    void SelectDifClick();
    void SelectAllClick();
    // The list's selection changed: the selection panel shows the new count.
    void MainListChange();
    // "< to >", "? to >", "- to >", "! to >", "# to >".
    void ChangeInSelLessClick() { ChangeInSelected(ResultSymbol::TargetNewer); }
    void ChangeInSelIntClick() { ChangeInSelected(ResultSymbol::SizesDiffer); }
    void ChangeInSelDashClick() { ChangeInSelected(ResultSymbol::AttributesDiffer); }
    void ChangeInSelExclClick() { ChangeInSelected(ResultSymbol::NamesOnly); }
    void ChangeInSelSharpClick() { ChangeInSelected(ResultSymbol::HourShifted); }
    // The exclusion commands change the job's texts; the list stays until the next scan.
    void ExcDirsClick(CompareJob& job);
    void ExcTypesClick(CompareJob& job);
    void ExcNameClick(CompareJob& job);

private:
    void ChangeInSelected(ResultSymbol symbol);

    ScanDriver& m_driver;
    Interaction& m_interaction;
};

}  // namespace velmora
