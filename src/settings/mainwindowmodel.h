#pragma once

#include <QString>
#include <QStringList>
#include <array>

#include "engine/column.h"
#include "engine/comparejob.h"

namespace velmora {

// One column of the result list as the user left it.
struct ColumnLayout {
    int Width = 80;
    QString Caption;
    int Alignment = 0;  // 0 left, 1 right, 2 centre
    int Tag = 0;        // which cell the column shows: a Column
    bool operator==(const ColumnLayout&) const = default;
};

// The main window's state that outlives a run, without any widget: the window binds its
// controls to it, the settings code reads and writes it. UI thread only: a running command
// works on a copy of the job (CommandSet) and hands it back when it has finished.
struct MainWindowModel {
    // The job boxes and their drop-down histories (most recent first).
    CompareJob Job;
    QStringList SourceHistory;
    QStringList TargetHistory;
    QStringList FilterHistory;

    // Placement; Width 0 means "none saved": the designed placement is used.
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    std::array<ColumnLayout, kColumnCount> Columns = DesignedColumns();
    bool ForgetPosition = false;  // "&Forget position and size" is checked

    // Recent settings files: a fixed number of slots, most recent first; "" is an empty slot
    // and ends the used part.
    QStringList RecentFiles;
    QString CurrentSettingsFile;  // empty: none
    QString Title = QStringLiteral("Velmora");
    // The title's length before a settings file's name was first added to it; -1 until then.
    int BaseTitleLength = -1;

    bool WindowVisible = false;
    // Set by a settings file loaded before the window shows, or by a command line that names
    // both trees: the unattended run scans.
    bool AutoRun = false;
    // Set by the command line: the program quits after its run and never asks on the way out.
    bool Quit = false;

    static std::array<ColumnLayout, kColumnCount> DesignedColumns();
};

}  // namespace velmora
