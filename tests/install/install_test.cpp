// The program installed as a package would install it: `cmake --install` with a prefix of /usr
// into a temporary DESTDIR, then the tree checked the way a desktop and a software centre read it.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <memory>

#include "desktopentryparser.h"
#include "platform/fileio.h"
#include "temptree.h"

namespace velmora {
namespace {

// APP_ID, CMAKE_COMMAND, BUILD_DIR and PROJECT_VERSION are macros defined outside this file; the
// tests compare the installed tree against them.
const QString kAppId = QStringLiteral(APP_ID);
const QString kSettingsType = QStringLiteral("application/x-velmora-settings");

// A status of -1 with empty output marks a run that timed out or crashed, so any check that
// expects status 0 fails.
struct ToolRun {
    int status = -1;
    QString output;  // standard output and error together
};

// Runs the tool with standard output and error merged into one stream. If the tool has not
// finished within two minutes, or it crashed, the default ToolRun is returned instead of a
// half-read result.
ToolRun RunTool(const QString& program, const QStringList& arguments,
                const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        return {};
    }
    return {process.exitCode(), QString::fromLocal8Bit(process.readAll())};
}

// Reads a file as UTF-8. A failed read fails the test and yields an empty string, which the
// parsing checks then reject as well.
QString Text(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(path, bytes)) << path;
    return QString::fromStdString(bytes);
}

// The one installation every test looks at.
class Installed : public ::testing::Test {
protected:
    // Runs once for all the tests. CMake installs the velmora component with prefix /usr, and
    // DESTDIR moves every file under the temporary root, so the tree looks as a package would lay
    // it out under /usr.
    static void SetUpTestSuite() {
        destdir = std::make_unique<test::TempTree>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DESTDIR"), QString::fromStdString(destdir->Root()));
        const ToolRun install = RunTool(
            QStringLiteral(CMAKE_COMMAND),
            {QStringLiteral("--install"), QStringLiteral(BUILD_DIR), QStringLiteral("--prefix"),
             QStringLiteral("/usr"), QStringLiteral("--component"), QStringLiteral("velmora")},
            environment);
        // Only recorded here. SetUp then fails each test with the install output, rather than the
        // suite stopping at this point.
        installed = install.status == 0;
        installLog = install.output;
    }
    static void TearDownTestSuite() { destdir.reset(); }
    void SetUp() override { ASSERT_TRUE(installed) << installLog.toStdString(); }

    // Maps a path under /usr onto its place inside the temporary tree.
    static std::string Path(const QString& underUsr) {
        return destdir->Path("usr/" + underUsr.toStdString());
    }
    static QString QPath(const QString& underUsr) { return QString::fromStdString(Path(underUsr)); }
    static QString DesktopEntry() {
        return QStringLiteral("share/applications/") + kAppId + ".desktop";
    }
    static QString Metainfo() {
        return QStringLiteral("share/metainfo/") + kAppId + ".metainfo.xml";
    }

    // Shared by every test in the suite; set up once and released after the last test.
    static std::unique_ptr<test::TempTree> destdir;
    static bool installed;
    static QString installLog;
};

std::unique_ptr<test::TempTree> Installed::destdir;
bool Installed::installed = false;
QString Installed::installLog;

// Every packaged file exists, both programs are executable, and the styles are installed as a
// folder.
TEST_F(Installed, EveryFileIsInItsPlace) {
    const QStringList files = {
        QStringLiteral("bin/velmo"),
        QStringLiteral("bin/velmo-agent"),
        DesktopEntry(),
        QStringLiteral("share/mime/packages/velmora-settings.xml"),
        Metainfo(),
        QStringLiteral("share/icons/hicolor/scalable/apps/velmora.svg"),
        QStringLiteral("share/velmora/help/index.html"),
        QStringLiteral("share/man/man1/velmo.1.gz"),
        QStringLiteral("share/bash-completion/completions/velmo"),
    };
    for (const QString& file : files) {
        EXPECT_TRUE(QFileInfo(QPath(file)).isFile()) << file.toStdString();
    }
    EXPECT_TRUE(QFileInfo(QPath(QStringLiteral("bin/velmo"))).isExecutable());
    EXPECT_TRUE(QFileInfo(QPath(QStringLiteral("bin/velmo-agent"))).isExecutable());
    EXPECT_TRUE(QFileInfo(QPath(QStringLiteral("share/velmora/styles"))).isDir());
}

// Each fixed-size icon has its folder's size, and its centre pixel is not fully transparent.
TEST_F(Installed, EachIconPictureHasTheSizeOfItsFolder) {
    for (const int size : {16, 32, 48}) {
        const QImage icon(
            QPath(QStringLiteral("share/icons/hicolor/%1x%1/apps/velmora.png").arg(size)));
        ASSERT_FALSE(icon.isNull()) << size;
        EXPECT_EQ(icon.size(), QSize(size, size));
        // A drawing, not an empty square.
        EXPECT_GT(qAlpha(icon.pixel(size / 2, size / 2)), 0) << size;
    }
}

// Any output from the validator fails the test, so warnings count as well as a non-zero exit
// status.
TEST_F(Installed, TheDesktopEntryIsValid) {
    const QString validator =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    ASSERT_FALSE(validator.isEmpty()) << "desktop-file-validate is missing (desktop-file-utils)";
    const ToolRun check = RunTool(validator, {QPath(DesktopEntry())});
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.output, QString());
}

// The settings file's type: declared by the MIME file for "*.vmp" as text, and opened by the
// desktop entry with the file's path.
TEST_F(Installed, ADoubleClickOnASettingsFileOpensItInVelmora) {
    // Walks every start element whatever its nesting: the last mime-type's type is kept, and every
    // glob pattern and parent type is collected in order.
    QXmlStreamReader mime(Text(Path(QStringLiteral("share/mime/packages/velmora-settings.xml"))));
    QString type;
    QStringList globs;
    QStringList parents;
    while (!mime.atEnd()) {
        mime.readNext();
        if (!mime.isStartElement()) {
            continue;
        }
        const auto name = mime.name();
        if (name == u"mime-type") {
            type = mime.attributes().value(QStringLiteral("type")).toString();
        } else if (name == u"glob") {
            globs.append(mime.attributes().value(QStringLiteral("pattern")).toString());
        } else if (name == u"sub-class-of") {
            parents.append(mime.attributes().value(QStringLiteral("type")).toString());
        }
    }
    ASSERT_FALSE(mime.hasError()) << mime.errorString().toStdString();
    EXPECT_EQ(type, kSettingsType);
    EXPECT_EQ(globs, QStringList{QStringLiteral("*.vmp")});
    EXPECT_EQ(parents, QStringList{QStringLiteral("text/plain")});

    const QString entry = Text(Path(DesktopEntry()));
    // A missing MimeType key yields an empty list, so the contains check fails rather than the
    // test crashing.
    const QStringList types =
        test::DesktopEntryValue(entry, QStringLiteral("MimeType")).value_or(QString()).split(u';');
    EXPECT_TRUE(types.contains(kSettingsType));
    // %f gives the program the path of the one file that was opened.
    EXPECT_EQ(test::DesktopEntryValue(entry, QStringLiteral("Exec")), QStringLiteral("velmo %f"));
    EXPECT_EQ(test::DesktopEntryValue(entry, QStringLiteral("Icon")), QStringLiteral("velmora"));
}

// The check allows exactly one release entry, and its version must equal the project version.
TEST_F(Installed, TheMetainfoNamesTheDesktopEntryAndThisVersion) {
    QXmlStreamReader metainfo(Text(Path(Metainfo())));
    QString id;
    QString launchable;
    QStringList releases;
    while (!metainfo.atEnd()) {
        metainfo.readNext();
        if (!metainfo.isStartElement()) {
            continue;
        }
        if (metainfo.name() == u"id") {
            // readElementText consumes the element up to its end tag, so the loop goes on after
            // it.
            id = metainfo.readElementText();
        } else if (metainfo.name() == u"launchable") {
            launchable = metainfo.readElementText();
        } else if (metainfo.name() == u"release") {
            releases.append(metainfo.attributes().value(QStringLiteral("version")).toString());
        }
    }
    ASSERT_FALSE(metainfo.hasError()) << metainfo.errorString().toStdString();
    EXPECT_EQ(id, kAppId);
    EXPECT_EQ(launchable, kAppId + ".desktop");
    EXPECT_EQ(releases, QStringList{QStringLiteral(PROJECT_VERSION)});
}

// Skipped, not failed, when appstreamcli is absent. --no-net keeps the validation offline.
TEST_F(Installed, TheMetainfoIsValid) {
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
    if (validator.isEmpty()) {
        GTEST_SKIP()
            << "appstreamcli is missing (package appstream): the metainfo is not validated";
    }
    const ToolRun check = RunTool(
        validator, {QStringLiteral("validate"), QStringLiteral("--no-net"), QPath(Metainfo())});
    EXPECT_EQ(check.status, 0) << check.output.toStdString();
}

// The expected folders lie under the temporary root, not /usr, so the installed program must find
// its data from where it runs rather than from the install prefix.
TEST_F(Installed, TheInstalledProgramFindsItsHelpAndStyles) {
    const ToolRun report =
        RunTool(QPath(QStringLiteral("bin/velmo")), {QStringLiteral("--data-folders")});
    EXPECT_EQ(report.status, 0);
    EXPECT_EQ(report.output, QStringLiteral("help: %1\nstyles: %2\n")
                                 .arg(QPath(QStringLiteral("share/velmora/help")),
                                      QPath(QStringLiteral("share/velmora/styles"))));
}

}  // namespace
}  // namespace velmora
