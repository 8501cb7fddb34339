/*
 * Runs one function at a time on a new QThread: m_busy refuses a second start until the finished
 * handler clears it.
 */
#include "ui/commandrunner.h"

#include <QThread>

namespace velmora {

bool CommandRunner::Start(const std::function<void()>& work) {
    if (m_busy) {
        return false;
    }
    m_busy = true;
    QThread* worker = QThread::create(work);
    connect(worker, &QThread::finished, this, [this, worker] {
        worker->deleteLater();
        m_busy = false;
        emit Finished();
    });
    worker->start();
    return true;
}

}  // namespace velmora
