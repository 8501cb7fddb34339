#pragma once

#include <QString>
#include <optional>

namespace velmora {

// What the command line asks for beyond the job. `AutoRun` and `Quit` live in the window's
// model (MainWindowModel), where settings files and the close handling read them.
struct UnattendedRun {
    bool Update = false;                // /u
    bool Synchronize = false;           // /y
    bool Mirror = false;                // /m
    bool Hidden = false;                // /h: no window, no progress windows
    bool NoSave = false;                // /d: the settings are not saved at the end
    QString ArchiveDir;                 // /a, tokens expanded
    QString BackupDir;                  // /b, tokens expanded
    std::optional<QString> ExportFile;  // /e; an empty name still counts as given
    QString Command;                    // /x
    bool SequencerInstalled = false;
};

}  // namespace velmora
