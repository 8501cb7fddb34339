#pragma once

#include "engine/comparejob.h"
#include "engine/interaction.h"
#include "engine/resultlistcommands.h"
#include "engine/scandriver.h"
#include "fileops/contentcomparison.h"
#include "fileops/deletecommands.h"
#include "fileops/fileoperationcontext.h"
#include "fileops/fileprimitives.h"
#include "fileops/updatecommands.h"
#include "settings/mainwindowmodel.h"
#include "settings/programsettings.h"

namespace velmora {

// Every command of one window or one unattended run, wired once: the scan driver, the commands
// on the list, and the file operations with their context. A running command works on `Job`,
// its own copy of the job, so that the window's model is only ever touched on the thread that
// owns it: Configure copies the job in before a command, TakeResults hands it back afterwards.
class CommandSet {
public:
    CommandSet(const ProgramSettings& settings, Interaction& user);
    CommandSet(const CommandSet&) = delete;
    CommandSet& operator=(const CommandSet&) = delete;

    // The settings in force: comparison options, sort order, symbol order.
    void ApplySettings();
    // Before a command: the settings in force, the window's job and its Quit flag.
    void Configure(const MainWindowModel& model);
    // After a command: the job as the command left it (normalised roots, exclusions), and its
    // texts at the top of the histories when a scan completed meanwhile.
    void TakeResults(MainWindowModel& model, int maxHistory);

    CompareJob Job;
    ScanDriver Driver;
    ResultListCommands ListCommands;
    FileOperationContext Operations;
    FilePrimitives Primitives;
    DeleteCommands Deletion;
    UpdateCommands Update;
    ContentComparison Comparison;

private:
    const ProgramSettings& m_settings;
    int m_completedScansAtStart = 0;
};

}  // namespace velmora
