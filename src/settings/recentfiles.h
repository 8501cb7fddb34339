#pragma once

#include <QString>
#include <QStringList>

#include "settings/mainwindowmodel.h"

namespace velmora {

// Puts `path` at the top of the recent files: into the first slot that is empty or holds the
// same path (case ignored), else the oldest is dropped; the later slots move down. The path
// becomes the current settings file and, with `setTitle`, the window title names it.
void AddRecentFile(MainWindowModel& model, const QString& path, bool setTitle);

// Empties every slot and adds the non-empty rows again from the last to the first; the
// current settings file stays as it was.
void RebuildRecentFiles(MainWindowModel& model, const QStringList& rows);

}  // namespace velmora
