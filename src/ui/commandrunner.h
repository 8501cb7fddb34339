#pragma once

#include <QObject>
#include <functional>

namespace velmora {

// Runs the window's commands that read or write the disks, one at a time, each on a worker
// thread of its own, so that the window stays responsive meanwhile.
class CommandRunner : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Starts `work` on a worker; false, and nothing runs, while another command runs.
    bool Start(const std::function<void()>& work);
    bool Busy() const { return m_busy; }

signals:
    // On the UI thread, once the worker has ended; Busy() is false again.
    void Finished();

private:
    bool m_busy = false;
};

}  // namespace velmora
