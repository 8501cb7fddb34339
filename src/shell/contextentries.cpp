/*
 * Installs and removes the folder verbs as desktop files under the data home. Every path is built
 * on DataHome. SetContextEntry writes or removes one side's entry, rebuilds the service-menu file
 * from the entries now on disk, and then refreshes the desktop database. Written creates any
 * missing folders, replaces the file and sets its mode. Each failure becomes one report naming the
 * path and the system's reason.
 */
#include "shell/contextentries.h"

#include <sys/stat.h>

#include <QProcess>
#include <QStandardPaths>
#include <cerrno>
#include <tuple>

#include "platform/fileio.h"
#include "platform/fileitems.h"
#include "platform/namecodec.h"
#include "unattended/desktopentryexec.h"

namespace velmora {

namespace {

QString DataHome() {
    // A relative XDG_DATA_HOME is invalid and ignored, as the base-directory rules say.
    const QString configured = qEnvironmentVariable("XDG_DATA_HOME");
    if (configured.startsWith(u'/')) {
        return configured;
    }
    // Without HOME there is no data home, and every path built on it is empty.
    const QString home = qEnvironmentVariable("HOME");
    return home.isEmpty() ? QString() : home + QStringLiteral("/.local/share");
}

QString ApplicationsFolder() {
    const QString data = DataHome();
    return data.isEmpty() ? QString() : data + QStringLiteral("/applications");
}

QString VerbName(Side side) {
    return side == Side::Source ? QStringLiteral("Source for Velmora")
                                : QStringLiteral("Target for Velmora");
}

QString VerbExec(Side side, const QString& program) {
    // The desktop puts the folder in place of %f as one argument.
    return DesktopEntryExec(program,
                            {side == Side::Source ? QStringLiteral("/s") : QStringLiteral("/t")}) +
           QStringLiteral(" %f");
}

// Makes the folder and the missing ones above it; the errno of the first that fails, else 0.
int MakeFolders(const QString& folder) {
    // The search starts at 1 so that the leading '/' gives no empty prefix. Each prefix goes to
    // MakeDirectory in turn: "/a/b/c" tries "/a", then "/a/b", then "/a/b/c". The whole folder,
    // which has no slash after it, ends the loop.
    for (qsizetype slash = folder.indexOf(u'/', 1);; slash = folder.indexOf(u'/', slash + 1)) {
        const QString part = slash < 0 ? folder : folder.left(slash);
        if (!MakeDirectory(EncodeName(part))) {
            return errno;
        }
        if (slash < 0) {
            return 0;
        }
    }
}

// The file and the system's reason, or empty.
QString Written(const QString& path, const QString& text, mode_t mode) {
    const QString folder = path.left(path.lastIndexOf(u'/'));
    int error = MakeFolders(folder);
    if (error == 0) {
        error = WriteFileAtomically(EncodeName(path), text.toUtf8().toStdString());
    }
    // The mode is set only after the folders and the write succeeded. 0755 lets KDE run the
    // service menu.
    if (error == 0 && ::chmod(EncodeName(path).c_str(), mode) != 0) {
        error = errno;
    }
    return error == 0 ? QString() : path + QStringLiteral(": ") + ErrorMessage(error);
}

QString Removed(const QString& path) {
    // A file that is already gone counts as removed, so removing an entry twice reports nothing.
    if (RemoveFile(EncodeName(path)) || errno == ENOENT) {
        return {};
    }
    return path + QStringLiteral(": ") + ErrorMessage(errno);
}

// Desktops that keep a cache of the MIME types' applications learn of the change.
void UpdateDesktopDatabase(const QString& folder) {
    const QString program =
        QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
    if (program.isEmpty()) {
        return;
    }
    // Its error output goes to this program's. Its result is ignored, and the wait ends after 10 s
    // even when the tool is still running.
    QProcess update;
    update.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    update.start(program, {folder});
    update.waitForFinished(10000);
}

}  // namespace

QString ContextEntryPath(Side side) {
    const QString folder = ApplicationsFolder();
    if (folder.isEmpty()) {
        return {};
    }
    return folder + (side == Side::Source ? QStringLiteral("/velmora-source.desktop")
                                          : QStringLiteral("/velmora-target.desktop"));
}

QString ServiceMenuPath() {
    const QString data = DataHome();
    return data.isEmpty() ? QString() : data + QStringLiteral("/kio/servicemenus/velmora.desktop");
}

QString ContextEntryText(Side side, const QString& program) {
    // Both values go in through one arg call, so a '%' in the program's path is not read as a
    // placeholder.
    return QStringLiteral(
               "[Desktop Entry]\n"
               "Type=Application\n"
               "Name=%1\n"
               "Icon=velmora\n"
               "Exec=%2\n"
               "MimeType=inode/directory;\n"
               "NoDisplay=true\n"
               "Terminal=false\n")
        .arg(VerbName(side), VerbExec(side, program));
}

QString ServiceMenuText(bool source, bool target, const QString& program) {
    QStringList actions;
    QString sections;
    // Each side asked for adds its action id to the Actions list and one action section. With only
    // source, the file holds Actions=source and a single [Desktop Action source] section.
    for (const auto& [side, wanted, action] :
         {std::tuple{Side::Source, source, QStringLiteral("source")},
          std::tuple{Side::Target, target, QStringLiteral("target")}}) {
        if (!wanted) {
            continue;
        }
        actions.append(action);
        sections += QStringLiteral("\n[Desktop Action %1]\nName=%2\nIcon=velmora\nExec=%3\n")
                        .arg(action, VerbName(side), VerbExec(side, program));
    }
    return QStringLiteral(
               "[Desktop Entry]\n"
               "Type=Service\n"
               "MimeType=inode/directory;\n"
               "Actions=%1\n"
               "X-KDE-ServiceTypes=KonqPopupMenu/Plugin\n")
               .arg(actions.join(u';')) +
           sections;
}

bool ContextEntryExists(Side side) {
    const QString path = ContextEntryPath(side);
    return !path.isEmpty() && FileExists(EncodeName(path));
}

QString SetContextEntry(Side side, bool wanted, bool existed, const QString& program) {
    // `existed` is the caller's earlier view; the disk is not checked when it equals `wanted`.
    if (wanted == existed) {
        return {};
    }
    const QString entry = ContextEntryPath(side);
    QString failure;
    if (entry.isEmpty()) {
        failure = QStringLiteral("no home folder (HOME is not set)");
    } else if (wanted) {
        // A non-empty reason from UnwritableTextReason, for the entry path or the program, stops
        // the write before any folder is made.
        const QString refusal = UnwritableTextReason(QStringList{entry, program});
        failure = refusal.isEmpty() ? Written(entry, ContextEntryText(side, program), 0644)
                                    : entry + QStringLiteral(": ") + refusal;
    } else {
        failure = Removed(entry);
    }
    // The service menu follows the entries found on disk after the change, not the arguments, so
    // the other side's action stays while its entry exists. The database update runs even when the
    // service-menu write failed.
    if (failure.isEmpty()) {
        const bool source = ContextEntryExists(Side::Source);
        const bool target = ContextEntryExists(Side::Target);
        // Current KDE runs only service menus that may be executed.
        failure = source || target
                      ? Written(ServiceMenuPath(), ServiceMenuText(source, target, program), 0755)
                      : Removed(ServiceMenuPath());
        UpdateDesktopDatabase(ApplicationsFolder());
    }
    if (failure.isEmpty()) {
        return {};
    }
    return QStringLiteral(
               "Your privileges are not enough to set or remove the\n"
               "\"Source\" and/or \"Target for Velmora\" entries:\n"
               "ask the system administrator to do it for you.\n") +
           failure;
}

}  // namespace velmora
