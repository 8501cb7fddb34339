/*
 * Routes the main window's list commands to the sorting, selection and exclusion helpers, working
 * on the ScanDriver's results, sort order and status texts. Every command first checks the
 * driver's Scanning flag and returns at once when it is set.
 */
#include "engine/resultlistcommands.h"

#include "engine/selection.h"
#include "engine/sorting.h"

namespace velmora {

ResultListCommands::ResultListCommands(ScanDriver& driver, Interaction& interaction)
    : m_driver(driver), m_interaction(interaction) {}

void ResultListCommands::MainListColumnClick(int tag) {
    if (m_driver.Scanning) {
        return;
    }
    ApplyColumnClick(m_driver.SortOrder, tag);
    // Sorts the rows in place by the order the click just updated, with the driver's PairCount and
    // SymbolOrder handed to SortRows as they stand.
    SortRows(m_driver.Results.RowList, m_driver.SortOrder, m_driver.Results.PairCount,
             m_driver.SymbolOrder);
}

void ResultListCommands::SelectDifClick() {
    if (m_driver.Scanning) {
        return;
    }
    SelectDifferent(m_driver.Results, m_driver.Options);
    // A selection command changes the count, so it reuses the list-change path to republish the
    // selection text.
    MainListChange();
}

void ResultListCommands::SelectAllClick() {
    if (m_driver.Scanning) {
        return;
    }
    SelectAll(m_driver.Results);
    MainListChange();
}

void ResultListCommands::MainListChange() {
    if (m_driver.Scanning) {
        return;
    }
    m_driver.Status.selectionText = SelectionText(SelectedCount(m_driver.Results));
    m_interaction.StatusChanged(m_driver.Status);
}

void ResultListCommands::ChangeInSelected(ResultSymbol symbol) {
    if (m_driver.Scanning) {
        return;
    }
    // The qualified name calls the free function, not this member; the summary is republished only
    // when that call returns true.
    if (velmora::ChangeInSelected(m_driver.Results, symbol, m_interaction)) {
        m_driver.PublishSummary();
    }
}

void ResultListCommands::ExcDirsClick(CompareJob& job) {
    if (!m_driver.Scanning) {
        ExcludeDirectories(job, m_driver.Results);
    }
}

void ResultListCommands::ExcTypesClick(CompareJob& job) {
    if (!m_driver.Scanning) {
        ExcludeFileTypes(job, m_driver.Results);
    }
}

void ResultListCommands::ExcNameClick(CompareJob& job) {
    if (!m_driver.Scanning) {
        ExcludeNames(job, m_driver.Results);
    }
}

}  // namespace velmora
