// The folder verbs "Source for Velmora" and "Target for Velmora": their desktop entries and the
// KDE service menu in a temporary data folder, and what a desktop starts through them.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QProcess>
#include <optional>

#include "desktopentryparser.h"
#include "platform/fileio.h"
#include "shell/contextentries.h"
#include "temptree.h"
#include "unattended/desktopentryexec.h"

namespace velmora {
namespace {

// XDG_DATA_HOME points into a temporary tree for the test's lifetime.
class FolderVerbs : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = qgetenv("XDG_DATA_HOME");
        m_wasSet = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", tree.Path("data").c_str());
    }
    void TearDown() override {
        m_wasSet ? qputenv("XDG_DATA_HOME", m_saved) : qunsetenv("XDG_DATA_HOME");
    }
    std::string Read(const QString& path) { return test::ReadFile(path.toStdString()); }
    bool Exists(const QString& path) { return FileExists(path.toStdString()); }
    QString Q(const std::string& relative) { return QString::fromStdString(tree.Path(relative)); }

    test::TempTree tree;
    const QString program = QStringLiteral(VELMO_PATH);

private:
    QByteArray m_saved;
    bool m_wasSet = false;
};

TEST_F(FolderVerbs, EntriesAreWrittenFoundAndRemovedWithTheServiceMenuFollowing) {
    const QString source = Q("data/applications/velmora-source.desktop");
    const QString target = Q("data/applications/velmora-target.desktop");
    const QString kde = Q("data/kio/servicemenus/velmora.desktop");
    EXPECT_EQ(ContextEntryPath(Side::Source), source);
    EXPECT_EQ(ServiceMenuPath(), kde);
    // Each step: side, wanted, existed; then which files exist and the service menu's actions.
    struct Step {
        Side side;
        bool wanted;
        bool existed;
        bool sourceThere;
        bool targetThere;
        const char* actions;  // nullptr: no service-menu file
    };
    const Step steps[] = {
        {Side::Target, true, false, false, true, "target"},
        {Side::Source, true, false, true, true, "source;target"},
        {Side::Source, true, true, true, true, "source;target"},  // unchanged: nothing to do
        {Side::Target, false, true, true, false, "source"},
        {Side::Source, false, true, false, false, nullptr},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << (step.side == Side::Source ? "source " : "target ")
                                        << step.wanted << step.existed);
        EXPECT_EQ(SetContextEntry(step.side, step.wanted, step.existed, program), "");
        EXPECT_EQ(ContextEntryExists(Side::Source), step.sourceThere);
        EXPECT_EQ(ContextEntryExists(Side::Target), step.targetThere);
        EXPECT_EQ(Exists(source), step.sourceThere);
        EXPECT_EQ(Exists(target), step.targetThere);
        if (step.actions == nullptr) {
            EXPECT_FALSE(Exists(kde));
            continue;
        }
        const QString menu = QString::fromStdString(Read(kde));
        EXPECT_EQ(test::DesktopEntryValue(menu, "Actions"), QString(step.actions));
        EXPECT_EQ(test::DesktopEntryValue(menu, "MimeType"), "inode/directory;");
        EXPECT_EQ(test::DesktopEntryValue(menu, "X-KDE-ServiceTypes"), "KonqPopupMenu/Plugin");
        EXPECT_EQ(menu.contains("[Desktop Action source]"), step.sourceThere);
        EXPECT_EQ(menu.contains("[Desktop Action target]"), step.targetThere);
        struct stat st {};
        ASSERT_EQ(::stat(kde.toUtf8().constData(), &st), 0);
        EXPECT_TRUE(st.st_mode & S_IXUSR);
    }
}

TEST_F(FolderVerbs, TheEntryOffersFoldersAndNamesTheVerb) {
    ASSERT_EQ(SetContextEntry(Side::Target, true, false, program), "");
    const QString entry = QString::fromStdString(Read(ContextEntryPath(Side::Target)));
    EXPECT_EQ(test::DesktopEntryValue(entry, "Type"), "Application");
    EXPECT_EQ(test::DesktopEntryValue(entry, "Name"), "Target for Velmora");
    EXPECT_EQ(test::DesktopEntryValue(entry, "MimeType"), "inode/directory;");
    EXPECT_EQ(test::DesktopEntryValue(entry, "NoDisplay"), "true");
    EXPECT_EQ(test::DesktopEntryValue(entry, "Exec"), DesktopEntryExec(program, {"/t"}) + " %f");
}

// The Exec line as a desktop runs it for a folder: %f becomes the folder as one argument.
std::optional<QStringList> CommandFor(const QString& exec, const QString& folder) {
    QString line = exec;
    line.replace(QStringLiteral("%f"), DesktopEntryArgument(folder));
    return test::ParseDesktopEntryExec(line);
}

TEST_F(FolderVerbs, TheSourceVerbStartsVelmoWithTheFolderAsSource) {
    const std::string folder = "My \"Photos\" $HOME 100% `x`";
    tree.Dir(folder).File("home/.config/Tessaline/velmo.ini", "[Config]\nFirst time=0\n");
    ASSERT_EQ(SetContextEntry(Side::Source, true, false, program), "");
    for (const QString& file : {ContextEntryPath(Side::Source), ServiceMenuPath()}) {
        SCOPED_TRACE(file.toStdString());
        const QString text = QString::fromStdString(Read(file));
        // The service menu's action holds the same line as the entry.
        const qsizetype at = text.lastIndexOf("Exec=");
        const QString exec = text.mid(at + 5, text.indexOf('\n', at) - at - 5);
        const std::optional<QStringList> command = CommandFor(exec, Q(folder));
        ASSERT_TRUE(command.has_value()) << exec.toStdString();
        EXPECT_EQ(*command, (QStringList{program, "/s", Q(folder)}));
    }
    const QStringList command =
        CommandFor(test::DesktopEntryValue(
                       QString::fromStdString(Read(ContextEntryPath(Side::Source))), "Exec")
                       .value_or(""),
                   Q(folder))
            .value_or(QStringList{});
    ASSERT_FALSE(command.isEmpty());
    // Without a display the program takes the folder as its source and keeps it for the window.
    QProcess velmo;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", Q("home"));
    environment.insert("XDG_CONFIG_HOME", Q("home/.config"));
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("QT_QPA_PLATFORM");
    velmo.setProcessEnvironment(environment);
    velmo.start(command.front(), command.mid(1));
    ASSERT_TRUE(velmo.waitForFinished(60000));
    EXPECT_EQ(velmo.exitCode(), 0) << velmo.readAllStandardError().toStdString();
    const std::string ini = test::ReadFile(tree.Path("home/.config/Tessaline/velmo.ini"));
    EXPECT_NE(ini.find("Source=" + tree.Path(folder) + "\r\n"), std::string::npos) << ini;
}

TEST_F(FolderVerbs, AFolderWeMayNotWriteIsNamedWithTheReasonAsUnprivileged) {
    tree.Dir("data/applications", 0555);
    const QString failure = SetContextEntry(Side::Source, true, false, program);
    EXPECT_TRUE(
        failure.startsWith("Your privileges are not enough to set or remove the\n"
                           "\"Source\" and/or \"Target for Velmora\" entries:\n"
                           "ask the system administrator to do it for you.\n"))
        << failure.toStdString();
    EXPECT_TRUE(failure.endsWith(ContextEntryPath(Side::Source) + ": Permission denied"))
        << failure.toStdString();
    EXPECT_FALSE(ContextEntryExists(Side::Source));
    EXPECT_FALSE(FileExists(ServiceMenuPath().toStdString()));
}

}  // namespace
}  // namespace velmora
