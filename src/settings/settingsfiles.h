#pragma once

#include <QString>

#include "engine/interaction.h"
#include "settings/mainwindowmodel.h"
#include "settings/programsettings.h"

namespace velmora {

// What the program's settings files (.vmp) work on. UI thread only.
struct SettingsFileContext {
    ProgramSettings& settings;
    MainWindowModel& model;
    Interaction& interaction;
};

enum class SettingsFileLoad {
    NotFound,  // "Could not find" was shown; nothing changed
    ScanNow,   // loaded while the window is visible: the caller runs Scan
    AutoRun,   // loaded before the window shows: AutoRun is set for the unattended run
};

// Loads the job and the comparison, copy and log options of a settings file and makes it the
// current one. Keys the file lacks keep their current values, except LogFile, UseIcons,
// AutoScan and AutoRefresh, which fall back to empty, off, on and off.
SettingsFileLoad LoadSettingsFile(SettingsFileContext& context, const QString& path);

// Writes the job and those options into the file (other sections and keys of an existing file
// stay), replacing it as a whole so that it is never left half-written. With `addToRecent` the
// file becomes current and enters the recent files.
void SaveSettingsFile(SettingsFileContext& context, const QString& path, bool addToRecent);

// Before leaving the current settings file: when the settings now differ from the file (byte
// for byte, as a fresh save would write it), asks "Save changes?" with Yes, No and Cancel.
// Returns false only for Cancel; Yes replaces the file with the fresh save.
bool MayLeaveSettingsFile(SettingsFileContext& context);

}  // namespace velmora
