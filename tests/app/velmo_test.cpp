// The built velmo program, run as a user would run it from cron: no display, its own home.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QProcess>
#include <cstddef>
#include <cstring>
#include <map>
#include <thread>

#include "desktopentryparser.h"
#include "platform/dirlisting.h"
#include "platform/fileio.h"
#include "temptree.h"
#include "unattended/launcherfile.h"
#include "unattended/shortcutline.h"

namespace velmora {
namespace {

struct Outcome {
    int status;
    QString errors;
};

class Velmo : public ::testing::Test {
protected:
    QProcessEnvironment Environment() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", Q("home"));
        environment.insert("XDG_CONFIG_HOME", Q("home/.config"));
        environment.insert("XDG_DATA_HOME", Q("home/.local/share"));
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        environment.remove("QT_QPA_PLATFORM");
        for (const auto& [name, value] : extra) {
            environment.insert(QString::fromStdString(name), QString::fromStdString(value));
        }
        return environment;
    }
    Outcome Run(const QStringList& arguments, const QString& program = VELMO_PATH) {
        QProcess process;
        process.setProcessEnvironment(Environment());
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardError())};
    }
    QString Q(const std::string& relative) { return QString::fromStdString(tree.Path(relative)); }
    std::string Read(const std::string& relative) {
        std::string bytes;
        ReadWholeFile(tree.Path(relative), bytes);
        return bytes;
    }
    void SetUp() override {
        tree.Dir("home").File("A/new.txt", "fresh").File("B/stale.txt", "old");
        // Settings saved once before: no first-run message.
        tree.File("home/.config/Tessaline/velmo.ini", "[Config]\nFirst time=0\n");
    }
    test::TempTree tree;
    std::map<std::string, std::string> extra;  // further environment variables
};

TEST_F(Velmo, UpdateQuitHiddenCopiesAndRemembersTheJob) {
    const Outcome outcome = Run({"/s", Q("A"), "/t", Q("B"), "/u", "/q", "/h"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.errors, "");
    EXPECT_EQ(Read("B/new.txt"), "fresh");
    EXPECT_EQ(Read("B/stale.txt"), "old");
    const std::string ini = Read("home/.config/Tessaline/velmo.ini");
    EXPECT_NE(ini.find("Source=" + tree.Path("A") + "\r\n"), std::string::npos);
    EXPECT_NE(ini.find("Target=" + tree.Path("B") + "\r\n"), std::string::npos);
}

TEST_F(Velmo, MirrorAsksNothingAndExportWritesTheList) {
    const Outcome outcome =
        Run({"/s", Q("A"), "/t", Q("B"), "/m", "/q", "/h", "/e", Q("out.csv"), "/d"});
    EXPECT_EQ(outcome.status, 0) << outcome.errors.toStdString();
    EXPECT_EQ(outcome.errors, "");
    EXPECT_FALSE(FileExists(tree.Path("B/stale.txt")));
    EXPECT_EQ(Read("B/new.txt"), "fresh");
    const std::string csv = Read("out.csv");
    EXPECT_NE(csv.find("\"new.txt\",\"\","), std::string::npos);
    EXPECT_NE(csv.find("\"stale.txt\",\"\",\"\",\"\",\"<\","), std::string::npos);
    // /d: the job was not saved.
    EXPECT_EQ(Read("home/.config/Tessaline/velmo.ini").find("Source="), std::string::npos);
}

TEST_F(Velmo, FailuresShowInTheExitStatus) {
    Outcome outcome = Run({"/s", Q("missing"), "/t", Q("B"), "/m", "/q", "/h"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(outcome.errors.contains("Source folder not found"));
    EXPECT_TRUE(outcome.errors.endsWith("velmo: error: the scan did not complete\n"))
        << outcome.errors.toStdString();
    EXPECT_EQ(Read("B/stale.txt"), "old");
    outcome = Run({Q("nothere.vmp"), "/q", "/h"});
    EXPECT_EQ(outcome.status, 2);
}

TEST_F(Velmo, EachFailedItemIsNamedOnStandardErrorWithItsReason) {
    // Direct calls without boxes: the failures would otherwise only be counted.
    tree.File("home/.config/Tessaline/velmo.ini", "[Config]\nFirst time=0\nUseAPI=1\n");
    tree.File("A/stale.txt", "newer").File("B/stale.txt", "old").Chmod("B/stale.txt", 0444);
    tree.Mtime("A/stale.txt", 1700001000).Mtime("B/stale.txt", 1700000000);
    const Outcome outcome = Run({"/s", Q("A"), "/t", Q("B"), "/u", "/q", "/h", "/d"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.errors,
              "velmo: error: " + Q("B/stale.txt") +
                  ": Permission denied\nvelmo: error: 1 file operation(s) failed\n");
    EXPECT_EQ(Read("B/new.txt"), "fresh");
}

TEST_F(Velmo, ARowWhoseArchiveCopyFailedKeepsItsTargetThroughAMirror) {
    tree.File("B/only.txt", "only copy");
    tree.File("arc/stale.txt", "x").Chmod("arc/stale.txt", 0444);
    tree.File("arc/only.txt", "x").Chmod("arc/only.txt", 0444);
    const Outcome outcome =
        Run({"/s", Q("A"), "/t", Q("B"), "/a", Q("arc"), "/m", "/q", "/h", "/d"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(outcome.errors.contains(Q("arc/only.txt") + ": Permission denied"))
        << outcome.errors.toStdString();
    EXPECT_EQ(Read("B/stale.txt"), "old");
    EXPECT_EQ(Read("B/only.txt"), "only copy");
    EXPECT_EQ(Read("B/new.txt"), "fresh");
}

TEST_F(Velmo, UnusableArgumentsStopTheRunBeforeItTouchesAnything) {
    tree.Fifo("pipe").Dir("folder.vmp");
    // The last saved job: a run that went ahead would mirror it.
    tree.File("home/.config/Tessaline/velmo.ini",
              "[Config]\nFirst time=0\n[Previous]\nSource=" + tree.Path("A") +
                  "\nTarget=" + tree.Path("B") + "\n");
    struct Case {
        QStringList arguments;
        QString error;
    };
    const Case cases[] = {
        {{"/m", "/q", "/h", Q("job.vmpp")}, Q("job.vmpp") + ": no such settings file"},
        {{"/m", "/q", "/h", Q("pipe")}, Q("pipe") + ": not a settings file (not a regular file)"},
        {{"/m", "/q", "/h", "/dev/zero"}, "/dev/zero: not a settings file (not a regular file)"},
        {{"/m", "/q", "/h", Q("folder.vmp")},
         Q("folder.vmp") + ": not a settings file (not a regular file)"},
        {{"/s", Q("A"), "/t", Q("B"), "/m", "/q", "/h", "/e"}, "/e: needs a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const Outcome outcome = Run(c.arguments);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.errors, "velmo: error: " + c.error + "\n");
        EXPECT_EQ(Read("B/stale.txt"), "old");
        EXPECT_FALSE(FileExists(tree.Path("B/new.txt")));
    }
}

TEST_F(Velmo, ADisplayThatDoesNotAnswerIsNoDisplay) {
    struct Case {
        const char* variable;
        QStringList arguments;
        int status;
        QString errors;
    };
    const Case cases[] = {
        {"DISPLAY", {"/s", Q("A"), "/t", Q("B"), "/u", "/q", "/h", "/d"}, 0, ""},
        {"WAYLAND_DISPLAY", {"/s", Q("A"), "/t", Q("B"), "/u", "/q", "/h", "/d"}, 0, ""},
        {"DISPLAY",
         {"/s", Q("A"), "/t", Q("B"), "/u", "/q", "/d"},
         2,
         "velmo: error: cannot open the display :87\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variable);
        ::unlink(tree.Path("B/new.txt").c_str());
        extra = {{c.variable, std::string(c.variable) == "DISPLAY" ? ":87" : "wayland-87"},
                 {"XDG_RUNTIME_DIR", tree.Path("home")}};
        const Outcome outcome = Run(c.arguments);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.errors, c.errors);
        EXPECT_EQ(FileExists(tree.Path("B/new.txt")), c.status == 0);
    }
}

// An X server that accepts connections and closes them at once, as one that refuses our
// authorization does; in the abstract socket namespace, where X clients look first.
class RefusingXServer {
public:
    explicit RefusingXServer(int display) {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string name = "/tmp/.X11-unix/X" + std::to_string(display);
        std::memcpy(address.sun_path + 1, name.data(), name.size());
        const auto length =
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        m_listening = ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                      ::listen(m_fd, 8) == 0;
        m_thread = std::thread([this] {
            for (int client; (client = ::accept(m_fd, nullptr, nullptr)) >= 0;) {
                ::close(client);
            }
        });
    }
    ~RefusingXServer() {
        ::shutdown(m_fd, SHUT_RDWR);
        ::close(m_fd);
        m_thread.join();
    }
    bool Listening() const { return m_listening; }

private:
    int m_fd = -1;
    bool m_listening = false;
    std::thread m_thread;
};

TEST_F(Velmo, AnXServerThatRefusesUsIsNoDisplay) {
    const int display = 5000 + ::getpid() % 1000;
    const RefusingXServer server(display);
    ASSERT_TRUE(server.Listening());
    extra = {{"DISPLAY", ":" + std::to_string(display)}};
    Outcome outcome = Run({"/s", Q("A"), "/t", Q("B"), "/u", "/q", "/h", "/d"});
    EXPECT_EQ(outcome.status, 0) << outcome.errors.toStdString();
    EXPECT_EQ(Read("B/new.txt"), "fresh");
    outcome = Run({"/s", Q("A"), "/t", Q("B"), "/u", "/q", "/d"});
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.errors, QString("velmo: error: cannot open the display :%1\n").arg(display));
}

TEST_F(Velmo, ExportFailuresNameTheFileAndStreamsTakeTheList) {
    tree.Dir("taken.csv");
    Outcome outcome = Run({"/s", Q("A"), "/t", Q("B"), "/q", "/h", "/d", "/e", Q("taken.csv")});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(
        outcome.errors.contains("Cannot write the file " + Q("taken.csv") + ": Is a directory"))
        << outcome.errors.toStdString();
    QProcess process;
    process.setProcessEnvironment(Environment());
    process.start(VELMO_PATH, {"/s", Q("A"), "/t", Q("B"), "/q", "/h", "/d", "/e", "/dev/stdout"});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(process.readAllStandardOutput().contains("new.txt"));
    // A reader that has gone (its end of the pipe closed before the program starts): the export
    // fails with the reason, the program is not killed.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    QProcess gone;
    gone.setProcessEnvironment(Environment());
    gone.setChildProcessModifier([writeEnd = ends[1]] { ::dup2(writeEnd, STDOUT_FILENO); });
    gone.start(VELMO_PATH, {"/s", Q("A"), "/t", Q("B"), "/q", "/h", "/d", "/e", "/dev/stdout"});
    ASSERT_TRUE(gone.waitForFinished(60000));
    ::close(ends[1]);
    EXPECT_EQ(gone.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(gone.exitCode(), 1);
    EXPECT_TRUE(gone.readAllStandardError().contains("Broken pipe"));
}

TEST_F(Velmo, WorkLeftUndoneShowsInTheExitStatus) {
    // Without /q nobody can confirm the mirror's deletion.
    Outcome outcome = Run({"/s", Q("A"), "/t", Q("B"), "/m", "/h", "/d"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(outcome.errors.endsWith(
        "velmo: error: 1 deletion(s) were not confirmed; add /q to allow them\n"))
        << outcome.errors.toStdString();
    EXPECT_EQ(Read("B/stale.txt"), "old");
    EXPECT_EQ(Read("B/new.txt"), "fresh");
    // With /q, a folder's deletion is still a question that a hidden run answers No: no advice
    // to add what is already there.
    tree.File("B/old/x.txt", "x");
    outcome = Run({"/s", Q("A"), "/t", Q("B"), "/m", "/q", "/h", "/d"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(outcome.errors.endsWith("velmo: error: 1 deletion(s) were not confirmed\n"))
        << outcome.errors.toStdString();
    EXPECT_TRUE(IsExistingDirectory(tree.Path("B/old")));  // its file went, the folder stays
}

TEST_F(Velmo, MessagesAreOneLineEachWithTheirKind) {
    tree.File("home/.config/Tessaline/velmo.ini", "");  // never saved: the first-run notice
    const Outcome outcome = Run({"/s", Q("A"), "/t", Q("B"), "/z", "/u", "/q", "/h", "/d"});
    EXPECT_EQ(outcome.status, 0);
    const QStringList lines = outcome.errors.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << outcome.errors.toStdString();
    EXPECT_EQ(lines[0], "velmo: warning: unknown switch /z ignored");
    EXPECT_TRUE(lines[1].startsWith("velmo: note: Since this is the first time this program runs"));
}

TEST_F(Velmo, HelpAndVersionCountOnlyAsTheFirstArgument) {
    tree.File("home/.config/Tessaline/velmo.ini", "[Config]\nFirst time=0\nUseAPI=1\n");
    const Outcome outcome =
        Run({"/s", Q("A"), "/t", Q("B"), "/u", "/q", "/h", "/d", "/x", "--version"});
    EXPECT_EQ(Read("B/new.txt"), "fresh");
    EXPECT_EQ(outcome.status, 1);  // "--version" is no program to start
    EXPECT_TRUE(outcome.errors.contains("the command could not be started"));
}

TEST_F(Velmo, WithoutAHomeNothingIsSavedAnywhere) {
    const std::string besideProgram =
        std::string(VELMO_PATH).substr(0, std::string(VELMO_PATH).rfind('/')) + "/velmo.ini";
    ASSERT_FALSE(FileExists(besideProgram));
    QProcess process;
    QProcessEnvironment environment = Environment();
    environment.remove("HOME");
    environment.remove("XDG_CONFIG_HOME");
    process.setProcessEnvironment(environment);
    process.start(VELMO_PATH, {"/s", Q("A"), "/t", Q("B"), "/u", "/q", "/h"});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(QString::fromLocal8Bit(process.readAllStandardError())
                    .startsWith("velmo: note: no home folder (HOME is not set)"));
    EXPECT_EQ(Read("B/new.txt"), "fresh");
    EXPECT_FALSE(FileExists(besideProgram));
}

TEST_F(Velmo, HelpAndVersion) {
    QProcess process;
    process.start(VELMO_PATH, {"--help"});
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 0);
    const QString help = QString::fromLocal8Bit(process.readAllStandardOutput());
    for (const char* line : {"/s SOURCE", "/t TARGET", "/e FILE", "/x COMMAND", "/q ", "/h "}) {
        EXPECT_TRUE(help.contains(QLatin1String(line))) << line;
    }
    process.start(VELMO_PATH, {"--version"});
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_TRUE(
        QString::fromLocal8Bit(process.readAllStandardOutput()).startsWith("velmo (Velmora) "));
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// A launcher written by the shortcut builder, started as a desktop would start it: its Exec
// line read back into the program and its arguments.
class Launcher : public Velmo {
protected:
    Outcome RunLauncher(const ShortcutFields& fields) {
        const QString path = Q("job.desktop");
        EXPECT_EQ(WriteLauncher(path, VELMO_PATH, ShortcutArguments(fields)), "");
        const std::optional<QString> exec = test::DesktopEntryValue(
            QString::fromStdString(Read("job.desktop")), QStringLiteral("Exec"));
        EXPECT_TRUE(exec.has_value());
        const std::optional<QStringList> command = test::ParseDesktopEntryExec(exec.value_or(""));
        EXPECT_TRUE(command.has_value()) << exec.value_or("").toStdString();
        if (!command || command->isEmpty()) {
            return {-1, {}};
        }
        return Run(command->mid(1), command->front());
    }
};

TEST_F(Launcher, TheBuildersLauncherUpdatesTreesWithAwkwardNamesAndExportsTheList) {
    // Folder names that a wrong quoting would split, expand or cut.
    const std::string source = "My \"Files\" $HOME 100% `x`";
    const std::string target = "Copy, it's \\ ~ & done (2)";
    tree.File(source + "/new.txt", "fresh").File(target + "/stale.txt", "old");
    ShortcutFields fields;
    fields.Source = Q(source);
    fields.Target = Q(target);
    fields.Filter = "*";
    fields.Quit = true;
    fields.Hidden = true;
    fields.Log = Q("list $1.txt");
    const Outcome outcome = RunLauncher(fields);
    EXPECT_EQ(outcome.status, 0) << outcome.errors.toStdString();
    EXPECT_EQ(Read(target + "/new.txt"), "fresh");
    EXPECT_NE(Read("list $1.txt").find("new.txt"), std::string::npos);
}

TEST_F(Launcher, ALauncherWithASettingsFileRunsThatFilesJob) {
    tree.File("night job.vmp",
              "[Options]\nSource=" + tree.Path("A") + "\nTarget=" + tree.Path("B") + "\n");
    ShortcutFields fields;
    fields.SettingsFile = Q("night job.vmp");
    fields.Source = Q("elsewhere");  // the settings file's job counts, not these
    fields.Target = Q("nowhere");
    fields.Quit = true;
    fields.Hidden = true;
    fields.Forget = true;
    const Outcome outcome = RunLauncher(fields);
    EXPECT_EQ(outcome.status, 0) << outcome.errors.toStdString();
    EXPECT_EQ(Read("B/new.txt"), "fresh");
}

}  // namespace
}  // namespace velmora
