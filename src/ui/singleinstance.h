#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QWidget;

namespace velmora {

// The name of the local socket through which one user's instances find each other.
QString InstanceSocketName();

// Asks a running instance to come to the front. It agrees only while its main window's title
// is exactly "Velmora"; then it raises and restores its active window and this returns true.
// False when no instance answers (within a second) or it declines.
bool ActivatePreviousInstance(const QString& socketName = InstanceSocketName());

// The running instance's side: answers ActivatePreviousInstance for `window`. UI thread.
// When another instance already answers on the name, this one leaves it alone and does not
// listen (Listening() is false); a stale socket file of a dead instance is taken over.
class InstanceServer : public QObject {
public:
    InstanceServer(QWidget* window, const QString& socketName = InstanceSocketName());

    bool Listening() const;

private:
    QWidget* m_window;
    QLocalServer* m_server;
};

}  // namespace velmora
