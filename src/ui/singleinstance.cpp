#include "ui/singleinstance.h"

#include <unistd.h>

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

namespace velmora {

namespace {

constexpr int kWaitMs = 1000;
const QByteArray kRequest = "activate\n";
const QByteArray kYes = "yes\n";
const QByteArray kNo = "no\n";

// True when a server accepts connections on the name: a running instance.
bool SomebodyAnswers(const QString& socketName) {
    QLocalSocket probe;
    probe.connectToServer(socketName);
    const bool connected = probe.waitForConnected(kWaitMs);
    probe.abort();
    return connected;
}

}  // namespace

QString InstanceSocketName() {
    return QStringLiteral("velmora-%1").arg(::getuid());
}

bool ActivatePreviousInstance(const QString& socketName) {
    QLocalSocket socket;
    socket.connectToServer(socketName);
    if (!socket.waitForConnected(kWaitMs)) {
        return false;
    }
    socket.write(kRequest);
    if (!socket.waitForBytesWritten(kWaitMs)) {
        return false;
    }
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(kWaitMs)) {
            return false;
        }
    }
    return socket.readLine() == kYes;
}

InstanceServer::InstanceServer(QWidget* window, const QString& socketName)
    : QObject(window), m_window(window), m_server(new QLocalServer(this)) {
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket that still answers belongs to a running instance (this one was started beside it
    // with arguments or with OneInst off) and stays that instance's; listen() would replace it.
    // A socket left behind by an instance that died is removed and its name taken.
    if (!SomebodyAnswers(socketName)) {
        QLocalServer::removeServer(socketName);
        m_server->listen(socketName);
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* client = m_server->nextPendingConnection()) {
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            connect(client, &QLocalSocket::readyRead, this, [this, client] {
                if (!client->canReadLine() || client->readLine() != kRequest) {
                    return;
                }
                const bool agree = m_window->windowTitle() == QStringLiteral("Velmora");
                if (agree) {
                    QWidget* front = QApplication::activeModalWidget();
                    if (front == nullptr) {
                        front = m_window;
                    }
                    front->setWindowState(front->windowState() & ~Qt::WindowMinimized);
                    front->show();
                    front->raise();
                    front->activateWindow();
                }
                client->write(agree ? kYes : kNo);
                client->flush();
            });
        }
    });
}

bool InstanceServer::Listening() const {
    return m_server->isListening();
}

}  // namespace velmora
