#include "ui/singleinstance.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QThread>
#include <QWidget>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "temptree.h"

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

// A second instance (started with arguments, or with OneInst off) leaves the running one's socket
// alone: the first still answers, also after the second has gone.
TEST(SingleInstance, ASecondServerDoesNotTakeTheNameOfARunningOne) {
    const QString name = QStringLiteral("velmora-test-two-%1").arg(QApplication::applicationPid());
    QWidget first;
    first.setWindowTitle("Velmora");
    const InstanceServer firstServer(&first, name);
    ASSERT_TRUE(firstServer.Listening());
    {
        QWidget second;
        second.setWindowTitle("Velmora - second");  // would decline: answers must come from first
        const InstanceServer secondServer(&second, name);
        EXPECT_FALSE(secondServer.Listening());
        EXPECT_TRUE(AskFromOutside(name));
    }
    EXPECT_TRUE(AskFromOutside(name));
}

// A socket file whose instance died (nobody accepts on it) is taken over.
TEST(SingleInstance, AStaleSocketIsTakenOver) {
    test::TempTree tree;
    const std::string path = tree.Path("stale.sock");
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof(address.sun_path));
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);  // the file stays; nobody listens on it
    const QString name = QString::fromStdString(path);
    EXPECT_FALSE(ActivatePreviousInstance(name));
    QWidget window;
    window.setWindowTitle("Velmora");
    const InstanceServer server(&window, name);
    EXPECT_TRUE(server.Listening());
    EXPECT_TRUE(AskFromOutside(name));
}

}  // namespace
}  // namespace velmora
