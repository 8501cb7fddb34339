/*
 * Asks a file manager over D-Bus to show a folder or selected items. Each path is sent as a file
 * URL built from its bytes.
 */
#include "shell/filemanager.h"

#include <QDBusConnection>
#include <QDBusMessage>

#include "shell/fileurl.h"

namespace velmora {

namespace {

constexpr int kAnswerMilliseconds = 5000;

QStringList Urls(const QStringList& paths) {
    QStringList urls;
    for (const QString& path : paths) {
        urls.append(FileUrl(path).toString(QUrl::FullyEncoded));
    }
    return urls;
}

}  // namespace

bool ShowInFileManager(const QString& folder, const QStringList& items) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return false;
    }
    // ShowFolders gets the folder alone and ShowItems gets the items; both take a list of URLs
    // followed by a start-up id.
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"),
        items.isEmpty() ? QStringLiteral("ShowFolders") : QStringLiteral("ShowItems"));
    // The second argument is the start-up notification id, which we do not have.
    call << Urls(items.isEmpty() ? QStringList{folder} : items) << QString();
    // An error reply, or no answer within 5 s, counts as failure.
    return bus.call(call, QDBus::Block, kAnswerMilliseconds).type() == QDBusMessage::ReplyMessage;
}

}  // namespace velmora
