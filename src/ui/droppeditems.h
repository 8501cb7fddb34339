#pragma once

#include <QString>
#include <QStringList>

#include "engine/comparejob.h"

namespace velmora {

// What a drop on the main window brought.
struct DroppedItems {
    QString settingsFile;     // the first dropped ".vmp" file; empty when none
    QStringList directories;  // the dropped folders and the folders of dropped files, once each
};

// Looks at the dropped names in their order: the first existing ".vmp" file ends the look;
// any other name gives itself when it is a folder, else its nearest existing parent folder.
// Names that lead to no folder are skipped; a folder already listed (same text) is not added
// again.
DroppedItems CollectDropped(const QStringList& names);

// The four lists a drop can add to.
enum class DropTarget { Sources, Targets, ExcludedFromSource, ExcludedFromTarget };

// Adds `directories` to one of the job's lists (replacing its entries when `replace`), and writes
// the job's Source and Target texts back in their normalised form.
void AddDroppedDirectories(CompareJob& job, DropTarget target, const QStringList& directories,
                           bool replace);

}  // namespace velmora
