/*
 * Fetches one address at a time through a QNetworkReply into a QSaveFile. Start checks the
 * address, opens the save file and connects the reply's redirected, readyRead and finished
 * signals. ReadArrived writes each chunk and enforces the size limit. ReplyFinished turns the
 * reply's state into one outcome, then commits or drops the file. Fail keeps the first reason and
 * aborts, and the abort makes the reply finish, so failures found while reading are reported
 * through ReplyFinished. Running is true exactly while m_reply is set, and ReplyFinished clears it
 * before emitting Finished.
 */
#include "updater/filedownload.h"

#include <QNetworkReply>
#include <QNetworkRequest>

#include "updater/updateaddress.h"

namespace velmora {

namespace {

constexpr int kMaxRedirects = 5;

}  // namespace

FileDownload::FileDownload(QObject* parent) : QObject(parent) {}

// Disconnecting first keeps the abort from calling back into this object while it is destroyed;
// deleteLater leaves the reply's removal to the event loop.
FileDownload::~FileDownload() {
    if (m_reply != nullptr) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

bool FileDownload::Start(const QUrl& address, const QString& destination, qint64 maxBytes) {
    m_error.clear();
    if (Running()) {
        m_error = QStringLiteral("another download is running");
        return false;
    }
    if (!FetchAllowed(address)) {
        m_error =
            QStringLiteral("only https addresses are fetched (plain http only from this computer)");
        return false;
    }
    auto file = std::make_unique<QSaveFile>(destination);
    if (!file->open(QIODevice::WriteOnly)) {
        m_error = file->errorString();
        return false;
    }
    // The counters are reset only after the file has opened, so a refused start does not touch
    // them.
    m_file = std::move(file);
    m_maxBytes = maxBytes;
    m_received = 0;
    m_redirects = 0;
    m_cancelled = false;
    m_failure.clear();

    QNetworkRequest request(address);
    // With user-verified redirects each hop waits until the redirected handler below emits
    // redirectAllowed; a hop that FetchAllowed refuses is never followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    request.setTransferTimeout(kIdleTimeoutMs);
    m_reply = m_network.get(request);
    connect(m_reply, &QNetworkReply::redirected, this, [this](const QUrl& next) {
        if (FetchAllowed(next)) {
            ++m_redirects;
            emit m_reply->redirectAllowed();
        } else {
            Fail(QStringLiteral("redirected to an address that is not fetched: ") +
                 next.toString());
        }
    });
    connect(m_reply, &QNetworkReply::readyRead, this, &FileDownload::ReadArrived);
    connect(m_reply, &QNetworkReply::finished, this, &FileDownload::ReplyFinished);
    return true;
}

void FileDownload::Cancel() {
    if (Running()) {
        m_cancelled = true;
        m_reply->abort();
    }
}

void FileDownload::Fail(const QString& reason) {
    if (m_failure.isEmpty()) {
        m_failure = reason;
    }
    // The abort makes the reply finish, and ReplyFinished then reports m_failure.
    m_reply->abort();
}

void FileDownload::ReadArrived() {
    // An error page is not the file; it is not kept.
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The body of a 3xx or error answer is read and dropped: it neither counts toward the limit
    // nor goes into the file.
    if (status >= 300) {
        m_reply->readAll();
        return;
    }
    const QByteArray data = m_reply->readAll();
    m_received += data.size();
    // A maxBytes of 0 means no limit; with 65536, chunks totalling 65537 bytes fail, and the chunk
    // that crossed the limit is not written.
    if (m_maxBytes > 0 && m_received > m_maxBytes) {
        Fail(QStringLiteral("the answer is longer than %1 bytes").arg(m_maxBytes));
        return;
    }
    if (m_file->write(data) != data.size()) {
        Fail(m_file->errorString());
        return;
    }
    // Counted here rather than taken from the reply's progress signal, which holds back reports
    // that come close together and so can leave the first bytes of a stalled transfer unshown.
    const qint64 total = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    // A missing Content-Length header reads as 0, which is reported as an unknown total.
    emit Progress(m_received, std::max<qint64>(total, 0));
}

void FileDownload::ReplyFinished() {
    // Data still buffered when the reply finishes is taken here, but only from a successful reply
    // that was neither failed nor cancelled.
    if (!m_cancelled && m_failure.isEmpty() && m_reply->error() == QNetworkReply::NoError &&
        m_reply->bytesAvailable() > 0) {
        ReadArrived();
    }
    QNetworkReply* reply = m_reply;
    // m_reply is cleared before Finished is emitted, so Running is false and a handler may start a
    // new download at once.
    m_reply = nullptr;
    reply->deleteLater();
    DownloadOutcome outcome = DownloadOutcome::Received;
    QString reason;
    // The order of the checks matters: our cancel comes before our own failure, which comes before
    // the reply's error, so only an abort we did not ask for is reported as the idle timeout.
    if (m_cancelled) {
        outcome = DownloadOutcome::Cancelled;
    } else if (!m_failure.isEmpty()) {
        outcome = DownloadOutcome::Failed;
        reason = m_failure;
    } else if (reply->error() == QNetworkReply::OperationCanceledError) {
        // Only the idle timeout aborts without us asking.
        outcome = DownloadOutcome::Failed;
        reason =
            QStringLiteral("the server sent nothing for %1 seconds").arg(kIdleTimeoutMs / 1000);
    } else if (reply->error() != QNetworkReply::NoError) {
        outcome = DownloadOutcome::Failed;
        reason = reply->errorString();
    } else if (const int status =
                   reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
               status < 200 || status >= 300) {
        // Redirects that never end in an answer (a loop, more than the limit) leave no file:
        // what arrived is not the one asked for.
        outcome = DownloadOutcome::Failed;
        reason = m_redirects > 0
                     ? QStringLiteral("the server kept redirecting (%1 redirects, then answer %2)")
                           .arg(m_redirects)
                           .arg(status)
                     : QStringLiteral("the server answered %1 instead of the file").arg(status);
    } else if (!m_file->commit()) {
        // Commit is reached only when every earlier check passed; it gives the temporary file the
        // destination's name.
        outcome = DownloadOutcome::Failed;
        reason = m_file->errorString();
    }
    // Dropping an uncommitted file removes its temporary copy.
    m_file.reset();
    emit Finished(outcome, reason);
}

}  // namespace velmora
