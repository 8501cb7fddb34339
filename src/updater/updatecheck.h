#pragma once

#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "settings/programsettings.h"
#include "updater/filedownload.h"
#include "updater/updatedescription.h"

namespace velmora {

enum class UpdateOutcome {
    Newer,      // the server offers a newer version
    UpToDate,   // it does not (or its description lacks an entry)
    NoAddress,  // UpdateURL is empty or no address: the check is off
    Failed,     // refused address, server unreachable, error status, unreadable answer
};

struct UpdateCheckResult {
    bool manual = false;
    UpdateOutcome outcome = UpdateOutcome::UpToDate;
    UpdateDescription description;
    QString address;  // what was fetched
    QString reason;   // why it failed
};

// The check for a newer version. The description file is fetched asynchronously on the UI
// thread's event loop (no thread of its own), so neither the start nor the window waits for the
// server. Last update becomes the time of the check when the server answered, and also after an
// automatic check that failed (it then waits for its next period); a failed manual check leaves
// it as it was.
class UpdateCheck : public QObject {
    Q_OBJECT

public:
    // The settings are read and Last update written; they outlive this object.
    UpdateCheck(ProgramSettings& settings, const QString& ownVersion, QObject* parent = nullptr);

    // `mode` is the Update setting for the automatic check, kManualCheck for the menu command.
    // An automatic check that is not due, or has no address, does nothing; otherwise Evaluated
    // follows once (a manual check always gets it). A check that is still fetching is dropped
    // silently for the new one.
    void CheckForUpdate(int mode);
    const QString& OwnVersion() const { return m_ownVersion; }

signals:
    // From the event loop, never inside CheckForUpdate.
    void Evaluated(const UpdateCheckResult& result);

private:
    void DownloadFinished(DownloadOutcome outcome, const QString& reason);
    void Report(const UpdateCheckResult& result);

    ProgramSettings& m_settings;
    QString m_ownVersion;
    FileDownload m_download;
    std::unique_ptr<QTemporaryDir> m_folder;  // holds the fetched description while it is read
    UpdateCheckResult m_pending;
};

}  // namespace velmora
