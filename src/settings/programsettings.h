#pragma once

#include <QString>
#include <array>

#include "engine/comparisonoptions.h"

namespace velmora {

// The program-wide options kept in the INI file, with their defaults. One instance for the whole
// run: filled at start-up, changed only by the options dialog, the command line and settings
// files, saved when the program closes.
struct ProgramSettings {
    // [Position]
    int Sort = 1;
    int UpDown = 1;
    bool SortList = true;

    // [Config]: what the engine reads (comparison, time stamps, scanning, the list's cells)
    ComparisonOptions Comparison;
    bool Daylight = true;  // read only, by older versions' files: one hour is forgiven
    // [Config]: file operations and the operation log
    bool UseAPI = false;
    QString LogFile;
    bool LogAll = false;
    bool LogTime = true;
    bool LogStat = true;
    bool ShowScr = false;
    bool ShowPro = false;
    bool DelRead = false;
    bool CopyAttr = true;
    bool AutoScan = true;
    int MinDele = 1;
    bool WarnDirs = true;
    // [Config]: result list
    // Coloured rows and icons from the start: the toolkit's plain drawing shows the list after a
    // scan as one block of selection colour.
    bool UseIcons = true;
    bool ShowGrid = false;
    bool AutoRefresh = false;
    bool Owner = true;
    QString ListOrder = QStringLiteral("><?-!=#");  // the symbol order in force
    // [Config]: windows, dialogs and the rest
    int DblClick = 5;
    bool OpenView = false;
    // The viewer that OpenView uses (a command line; the item's path is added as its last
    // word); empty: the default application.
    QString QuickView;
    QString DiffProg;
    bool ShowDiff = false;
    bool FromCurr = true;
    bool FromSour = true;
    bool ExpView = false;
    bool OneInst = false;
    bool WarnChanged = true;
    int MaxMRU = 4;
    int MaxHis = 10;
    int Update = 0;
    double LastUpdate = 0;  // day count of the last update check
    // The update server: the address of VelmoUpdates.txt, or of the folder that holds it (an
    // address ending in "/"); https only, plain http only to this computer. Empty: the check is
    // off. Set by hand in the file; the program never writes the key, so the line stays as written.
    QString UpdateURL;
    bool FirstTime = true;

    // [Color]
    std::array<int, 21> TextColor = DefaultTextColors();
    std::array<int, 21> BackColor = DefaultBackColors();
    QString Style;  // empty: the toolkit's default style
    bool UseAVI = true;

    // The number of recent-file slots made at start-up (MaxMRU then).
    int MaxMRUSlots = 4;

    // Colours as the file holds them: blue in the high byte, red in the low one.
    static std::array<int, 21> DefaultTextColors();
    static std::array<int, 21> DefaultBackColors();
};

}  // namespace velmora
