#include "ui/singleinstance.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <thread>

namespace velmora {
namespace {

// Asks from another thread while this one serves the window's event loop.
bool AskFromOutside(const QString& name) {
    std::atomic<bool> done{false};
    bool answer = false;
    std::thread asker([&] {
        answer = ActivatePreviousInstance(name);
        done = true;
    });
    while (!done) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    asker.join();
    return answer;
}

TEST(SingleInstance, ARunningWindowTitledVelmoraComesToTheFront) {
    const QString name = QStringLiteral("velmora-test-%1").arg(QApplication::applicationPid());
    EXPECT_FALSE(ActivatePreviousInstance(name));  // nobody listens yet
    QWidget window;
    window.setWindowTitle("Velmora");
    const InstanceServer server(&window, name);
    EXPECT_TRUE(AskFromOutside(name));
    window.setWindowTitle("Velmora - job.vmp");
    EXPECT_FALSE(AskFromOutside(name));
}

}  // namespace
}  // namespace velmora
