#pragma once

#include <atomic>

#include "engine/comparejob.h"
#include "engine/interaction.h"
#include "engine/scandriver.h"
#include "fileops/operationlog.h"
#include "settings/programsettings.h"

namespace velmora {

// What every file operation works with: the scan and its results, the job (a rescan reads it),
// the settings, the user, the log, the progress window's values and the run flags. One per
// main window. Commands run on one worker thread at a time; the window only reads `Progress`
// and presses its buttons.
struct FileOperationContext {
    FileOperationContext(ScanDriver& driver, CompareJob& job, const ProgramSettings& settings,
                         Interaction& interaction)
        : Driver(driver), Job(job), Settings(settings), User(interaction), Log(settings) {}

    ScanDriver& Driver;
    CompareJob& Job;
    const ProgramSettings& Settings;
    Interaction& User;
    OperationLog Log;
    OperationProgress Progress;
    // Stop request for the current copy or delete command: the progress window's Cancel, or a
    // destination folder that could not be made.
    std::atomic<bool> OperationCancelled{false};
    // From the command line: no progress window is shown; the program quits after the run.
    bool Hidden = false;
    bool Quit = false;
    // Copies, deletions and folders that failed since the program started, whichever way they
    // were made; an unattended run turns them into its exit status.
    int FailureCount = 0;
    // The failures as "path: reason", and folders kept on purpose, for the summary of a run.
    QStringList FailureTexts;
    QStringList Notices;
    // Deletions that waited for a Yes they did not get (nobody could answer, or the user said
    // No): a run that should have deleted them has not done all it was asked.
    int UnconfirmedDeletions = 0;
    // Mirror turns automatic rescans off while its two steps run.
    bool AutoScanSuspended = false;

    bool AutoScan() const { return Settings.AutoScan && !AutoScanSuspended; }

    ScanResults& Results() { return Driver.Results; }

    // Opens the copy/delete progress window for a command: unpaused, Cancel raising
    // OperationCancelled, shown unless the run is hidden, and drops refused meanwhile.
    void OpenProgressWindow(const QString& caption, ProgressAnimation animation, bool toVisible) {
        ProgressDialogState state;
        state.window = ProgressWindow::CopyDelete;
        state.caption = caption;
        state.visible = !Hidden;
        state.gaugeVisible = toVisible && Settings.UseAPI && Settings.ShowPro;
        state.toVisible = toVisible;
        state.animation = animation;
        Progress.SetCancelTarget(&OperationCancelled);
        Progress.Unpause();
        User.AcceptDrops(false);
        User.ShowProgressWindow(state, Progress);
    }
};

}  // namespace velmora
