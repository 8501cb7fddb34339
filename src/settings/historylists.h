#pragma once

#include <QStringList>

#include "settings/mainwindowmodel.h"

namespace velmora {

// The four lists the history clean-up offers: the recent-file slots in slot order (an empty
// slot is an empty row) and the histories of the filter, source and target boxes.
struct HistoryLists {
    QStringList RecentFiles;
    QStringList Filters;
    QStringList Sources;
    QStringList Targets;
};

HistoryLists HistoryListsOf(const MainWindowModel& model);

// Takes back the lists whose row count differs from `before`: the recent files are rebuilt
// from the remaining rows; a history becomes the remaining rows and its box's text the first
// of them (empty when none is left). Lists that kept their count change nothing.
void ApplyHistoryLists(MainWindowModel& model, const HistoryLists& before,
                       const HistoryLists& after);

}  // namespace velmora
