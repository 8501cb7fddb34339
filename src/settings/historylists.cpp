/*
 * Compares the clean-up lists against their starting copies and writes back only those whose row
 * count changed.
 */
#include "settings/historylists.h"

#include "settings/recentfiles.h"

namespace velmora {

namespace {

void ApplyHistory(QStringList& history, QString& boxText, const QStringList& before,
                  const QStringList& after) {
    // Equal counts mean nothing is taken back, even if rows were reordered or edited.
    if (after.size() == before.size()) {
        return;
    }
    history = after;
    // The box shows the new first row: removing "a" from ["a","b"] leaves "b" in the box.
    boxText = after.isEmpty() ? QString() : after.front();
}

}  // namespace

HistoryLists HistoryListsOf(const MainWindowModel& model) {
    return {model.RecentFiles, model.FilterHistory, model.SourceHistory, model.TargetHistory};
}

void ApplyHistoryLists(MainWindowModel& model, const HistoryLists& before,
                       const HistoryLists& after) {
    if (after.RecentFiles.size() != before.RecentFiles.size()) {
        RebuildRecentFiles(model, after.RecentFiles);
    }
    CompareJob& job = model.Job;
    ApplyHistory(model.FilterHistory, job.Filter, before.Filters, after.Filters);
    ApplyHistory(model.SourceHistory, job.Source, before.Sources, after.Sources);
    ApplyHistory(model.TargetHistory, job.Target, before.Targets, after.Targets);
}

}  // namespace velmora
