#pragma once

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QSaveFile>
#include <QUrl>
#include <memory>

namespace velmora {

enum class DownloadOutcome { Received, Failed, Cancelled };

// Fetches one address into a file, on the event loop of the thread that owns it (the UI
// thread): nothing blocks, progress and the end arrive as signals. The data goes into a
// temporary file beside the destination, which takes the destination's name only when
// everything has arrived, so a failed or cancelled download never leaves a truncated file under
// that name (and an older file there stays as it was). Only addresses that FetchAllowed admits
// are fetched, redirects included (at most five); a server that sends nothing for
// kIdleTimeoutMs ends the download as failed.
class FileDownload : public QObject {
    Q_OBJECT

public:
    static constexpr int kIdleTimeoutMs = 15000;

    explicit FileDownload(QObject* parent = nullptr);
    ~FileDownload() override;

    // Starts fetching; false, with Error() saying why and no signal to follow, when the address
    // is refused or the temporary file cannot be made. `maxBytes` > 0 fails a longer answer.
    bool Start(const QUrl& address, const QString& destination, qint64 maxBytes = 0);
    // Stops a running download: Finished(Cancelled) follows at once.
    void Cancel();
    bool Running() const { return m_reply != nullptr; }
    const QString& Error() const { return m_error; }

signals:
    // Bytes so far and the total, 0 when the server did not say.
    void Progress(qint64 received, qint64 total);
    // Once per started download; `reason` says why it failed.
    void Finished(DownloadOutcome outcome, const QString& reason);

private:
    void ReadArrived();
    void ReplyFinished();
    void Fail(const QString& reason);

    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<QSaveFile> m_file;
    qint64 m_maxBytes = 0;
    qint64 m_received = 0;
    int m_redirects = 0;  // followed so far
    bool m_cancelled = false;
    QString m_failure;  // set when we stopped the transfer ourselves
    QString m_error;
};

}  // namespace velmora
