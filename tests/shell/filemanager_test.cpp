// Showing folders in the file manager over a private session bus, with a stand-in file
// manager that records what it was asked.

#include "shell/filemanager.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QMutex>
#include <QProcess>
#include <QThread>

#include "temptree.h"

namespace velmora {
namespace {

// Answers the file manager's D-Bus methods by only noting each call. The mutex is needed because
// the slots run on the serving thread while the test reads Calls from its own thread.
class StandInFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QStringList Calls() const {
        const QMutexLocker lock(&m_mutex);
        return m_calls;
    }

public slots:
    void ShowItems(const QStringList& uris, const QString&) { Record("ShowItems", uris); }
    void ShowFolders(const QStringList& uris, const QString&) { Record("ShowFolders", uris); }

private:
    void Record(const QString& method, const QStringList& uris) {
        const QMutexLocker lock(&m_mutex);
        m_calls.append(method + ' ' + uris.join(' '));
    }
    mutable QMutex m_mutex;
    QStringList m_calls;
};

TEST(FileManager, FoldersAndItemsGoToTheFileManagerAsFileUrls) {
    int argc = 1;
    char name[] = "velmora_shell_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    test::TempTree tree;
    QProcess daemon;
    // The daemon listens on a socket inside the temporary tree, and --print-address=1 makes it
    // write its address on stdout. The lines below read that address once the first output
    // arrives.
    daemon.start("dbus-daemon",
                 {"--session", "--nofork", "--print-address=1",
                  "--address=unix:path=" + QString::fromStdString(tree.Path("bus"))});
    ASSERT_TRUE(daemon.waitForStarted());
    ASSERT_TRUE(daemon.waitForReadyRead());
    const QString address = QString::fromUtf8(daemon.readLine()).trimmed();
    // The program's own session bus is the private one.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());

    // Nobody owns the file manager's name yet.
    EXPECT_FALSE(ShowInFileManager("/data", {}));

    QThread serving;
    serving.start();
    StandInFileManager fileManager;
    fileManager.moveToThread(&serving);
    QDBusConnection service = QDBusConnection::connectToBus(address, "stand-in");
    ASSERT_TRUE(service.registerObject("/org/freedesktop/FileManager1", &fileManager,
                                       QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService("org.freedesktop.FileManager1"));

    EXPECT_TRUE(ShowInFileManager("/data/my docs", {}));
    // A name that is not valid UTF-8 keeps its byte.
    const QString odd = "/data/x" + QString(QChar(0xDCFF)) + ".txt";
    EXPECT_TRUE(ShowInFileManager("/data", {"/data/a b.txt", odd}));
    // The calls are checked in order. The folder alone went to ShowFolders; the folder given with
    // items went to ShowItems, which lists only the items. Blanks became %20.
    EXPECT_EQ(fileManager.Calls(),
              QStringList({"ShowFolders file:///data/my%20docs",
                           "ShowItems file:///data/a%20b.txt file:///data/x%FF.txt"}));

    service.unregisterService("org.freedesktop.FileManager1");
    QDBusConnection::disconnectFromBus("stand-in");
    serving.quit();
    serving.wait();
    daemon.kill();
    daemon.waitForFinished();
}

}  // namespace
}  // namespace velmora

#include "filemanager_test.moc"
