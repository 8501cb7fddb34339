/*
 * Runs one update check at a time. CheckForUpdate decides from the mode and LastUpdate whether to
 * fetch, then points the FileDownload at a fresh temporary folder. DownloadFinished reads the
 * fetched description, compares the versions and sets LastUpdate. Results go out through Report as
 * queued calls, so Evaluated arrives later from the event loop. m_pending carries the manual flag
 * and the address from the start of a check to its end.
 */
#include "updater/updatecheck.h"

#include "updater/checkperiod.h"
#include "updater/updateaddress.h"

namespace velmora {

namespace {

// A description is a few lines; a longer answer is not one.
constexpr qint64 kMaxDescriptionBytes = 64 * 1024;

}  // namespace

UpdateCheck::UpdateCheck(ProgramSettings& settings, const QString& ownVersion, QObject* parent)
    : QObject(parent), m_settings(settings), m_ownVersion(ownVersion) {
    connect(&m_download, &FileDownload::Finished, this, &UpdateCheck::DownloadFinished);
}

void UpdateCheck::CheckForUpdate(int mode) {
    const bool manual = mode == kManualCheck;
    if (!FetchDue(mode, NowDayCount(), m_settings.LastUpdate)) {
        return;
    }
    const QUrl address = DescriptionAddress(m_settings.UpdateURL);
    if (!address.isValid()) {
        if (manual) {
            Report({manual, UpdateOutcome::NoAddress, {}, m_settings.UpdateURL, {}});
        }
        return;
    }
    // The check that was still fetching reports nothing.
    m_download.Cancel();
    m_pending = {manual, UpdateOutcome::Failed, {}, address.toString(), {}};
    // The new folder replaces the previous one, which is removed together with whatever it held.
    m_folder = std::make_unique<QTemporaryDir>();
    if (!m_folder->isValid()) {
        // A failure before the fetch starts also goes through DownloadFinished, so it sets
        // LastUpdate and reports just like a failed fetch.
        DownloadFinished(DownloadOutcome::Failed, m_folder->errorString());
        return;
    }
    if (!m_download.Start(address, m_folder->filePath(kUpdateFileName), kMaxDescriptionBytes)) {
        DownloadFinished(DownloadOutcome::Failed, m_download.Error());
    }
}

void UpdateCheck::DownloadFinished(DownloadOutcome outcome, const QString& reason) {
    if (outcome == DownloadOutcome::Cancelled) {
        return;
    }
    UpdateCheckResult result = m_pending;
    if (outcome == DownloadOutcome::Received) {
        result.description = ReadUpdateDescription(m_folder->filePath(kUpdateFileName));
        result.outcome = OffersNewer(result.description, m_ownVersion) ? UpdateOutcome::Newer
                                                                       : UpdateOutcome::UpToDate;
    } else {
        result.reason = reason;
    }
    m_folder.reset();
    // A failed manual check leaves LastUpdate as it was, so the automatic check keeps counting
    // from the earlier value.
    if (outcome == DownloadOutcome::Received || !result.manual) {
        m_settings.LastUpdate = NowDayCount();
    }
    Report(result);
}

void UpdateCheck::Report(const UpdateCheckResult& result) {
    QMetaObject::invokeMethod(
        this, [this, result] { emit Evaluated(result); }, Qt::QueuedConnection);
}

}  // namespace velmora
