#include "unattended/sequencer.h"

#include <QProcess>
#include <cerrno>

#include "output/exportlist.h"
#include "platform/detachedprocess.h"
#include "platform/fileitems.h"

namespace velmora {

UnattendedSequencer::UnattendedSequencer(CommandLineContext& commandLine, CommandSet& commands)
    : m_commandLine(commandLine),
      m_commands(commands),
      m_operations(commands.Operations),
      m_update(commands.Update) {}

SequenceResult UnattendedSequencer::RunUnattended() {
    SequenceResult result;
    if (m_sequenceStarted) {
        return result;
    }
    m_sequenceStarted = true;
    ProgramSettings& settings = m_commandLine.settings;
    MainWindowModel& model = m_commandLine.model;
    UnattendedRun& run = m_commandLine.run;
    CompareJob& job = m_commands.Job;
    ScanDriver& driver = m_commands.Driver;
    m_operations.Hidden = run.Hidden;

    const bool savedIncSource = job.IncSource;
    const bool savedIncTarget = job.IncTarget;
    const int failuresBefore = m_operations.FailureCount;
    const qsizetype failureTextsBefore = m_operations.FailureTexts.size();
    const qsizetype noticesBefore = m_operations.Notices.size();
    const int unconfirmedBefore = m_operations.UnconfirmedDeletions;
    const bool wantsScan = !job.Source.isEmpty() && !job.Target.isEmpty() &&
                           (!run.ArchiveDir.isEmpty() || !run.BackupDir.isEmpty() ||
                            model.AutoRun || run.Update || run.Synchronize || run.Mirror);
    bool scanDone = false;
    if (wantsScan) {
        job.IncSource = true;
        job.IncTarget = true;
        job.IncEqual = false;
        driver.CompareClick(job);
        // The copies act only on the result of a scan that completed: after a refused or failed
        // scan a mirror would otherwise work on nothing or on stale rows.
        scanDone = driver.LastScanCompleted;
        if (!scanDone) {
            result.problems.append(QStringLiteral("the scan did not complete"));
        } else if (const qsizetype unreadable = driver.Results.UnreadableFolders.size()) {
            result.problems.append(
                QStringLiteral("%1 folder(s) could not be read and were left out").arg(unreadable));
        }
        if (run.ExportFile && scanDone &&
            !ExportList(driver.Results, driver.Options, *run.ExportFile,
                        m_commandLine.interaction)) {
            result.problems.append(QStringLiteral("the export failed"));
        }
        run.ExportFile.reset();
    }
    if (run.ExportFile) {
        // Asked for, but there was nothing to scan: saying nothing would pass for success.
        result.problems.append(QStringLiteral("nothing was exported to %1: no source and target")
                                   .arg(*run.ExportFile));
        run.ExportFile.reset();
    }
    // A row whose old version could not be archived or backed up is held: neither replaced
    // nor deleted by the steps that follow.
    if (scanDone && !run.ArchiveDir.isEmpty()) {
        m_update.SendTo(Side::Target, run.ArchiveDir, true);
    }
    if (scanDone && !run.BackupDir.isEmpty()) {
        m_update.SendTo(Side::Source, run.BackupDir, true);
    }
    if (scanDone && run.Update) {
        m_update.UpdateClick();
    }
    if (scanDone && run.Synchronize) {
        m_update.SynchronizeClick();
    }
    if (scanDone && run.Mirror) {
        const int minDele = settings.MinDele;
        if (model.Quit) {
            settings.MinDele = 0;
        }
        m_update.MirrorClick();
        settings.MinDele = minDele;
    }
    const int unconfirmed = m_operations.UnconfirmedDeletions - unconfirmedBefore;
    if (unconfirmed > 0) {
        // With /q only a folder's own question can still be answered No (a hidden run does).
        result.problems.append(
            (model.Quit ? QStringLiteral("%1 deletion(s) were not confirmed")
                        : QStringLiteral("%1 deletion(s) were not confirmed; add /q to allow them"))
                .arg(unconfirmed));
    }
    const int failures = m_operations.FailureCount - failuresBefore;
    if (failures > 0) {
        result.problems.append(QStringLiteral("%1 file operation(s) failed").arg(failures));
    }
    // Boxes have said it already where they were shown.
    const bool boxesShown = !settings.UseAPI || settings.ShowScr;
    if (!boxesShown) {
        result.failures = m_operations.FailureTexts.mid(failureTextsBefore);
    }
    result.notes = m_operations.Notices.mid(noticesBefore);
    if (!run.Command.isEmpty()) {
        // Split like a shell would, but started directly: the text never passes through a shell.
        // Names keep their bytes, also those that are not UTF-8.
        QStringList words = QProcess::splitCommand(run.Command);
        const QString program = words.isEmpty() ? QString() : words.takeFirst();
        const int error = program.isEmpty() ? ENOENT : StartDetached(program, words);
        if (error != 0) {
            m_operations.Log.LogError(error);
            result.problems.append(QStringLiteral("the command could not be started: %1: %2")
                                       .arg(run.Command, ErrorMessage(error)));
        }
        driver.CancelRequested = false;
        run.Command.clear();
    }
    if (model.Quit) {
        job.IncSource = savedIncSource;
        job.IncTarget = savedIncTarget;
        result.quit = true;
    }
    run.Mirror = false;
    run.Synchronize = false;
    run.Update = false;
    model.AutoRun = false;
    return result;
}

}  // namespace velmora
