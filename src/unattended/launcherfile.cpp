#include "unattended/launcherfile.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/fileio.h"
#include "platform/fileitems.h"
#include "platform/namecodec.h"
#include "unattended/desktopentryexec.h"

namespace velmora {

namespace {

const QString kExtension = QStringLiteral(".desktop");

// A value of the string kind: backslashes and tabs escaped as the format asks.
QString EntryValue(const QString& text) {
    QString value = text;
    value.replace(u'\\', QStringLiteral("\\\\"));
    value.replace(u'\t', QStringLiteral("\\t"));
    if (value.startsWith(u' ')) {
        value.replace(0, 1, QStringLiteral("\\s"));  // a leading blank would be trimmed
    }
    return value;
}

}  // namespace

QString LauncherPath(const QString& typedName) {
    return typedName.endsWith(kExtension, Qt::CaseInsensitive) ? typedName : typedName + kExtension;
}

QString LauncherName(const QString& launcherPath) {
    QString name = launcherPath.mid(launcherPath.lastIndexOf(u'/') + 1);
    if (name.endsWith(kExtension, Qt::CaseInsensitive)) {
        name.chop(kExtension.size());
    }
    return name;
}

QString LauncherContent(const QString& name, const QString& program, const QStringList& arguments) {
    return QStringLiteral(
               "[Desktop Entry]\n"
               "Type=Application\n"
               "Name=%1\n"
               "Comment=Runs a Velmora job\n"
               "Exec=%2\n"
               "Icon=velmora\n"
               "Terminal=false\n")
        .arg(EntryValue(name), DesktopEntryExec(program, arguments));
}

QString WriteLauncher(const QString& launcherPath, const QString& program,
                      const QStringList& arguments) {
    const QString refusal = UnwritableTextReason(QStringList{launcherPath, program} + arguments);
    if (!refusal.isEmpty()) {
        return refusal;
    }
    const std::string path = EncodeName(launcherPath);
    const QString content = LauncherContent(LauncherName(launcherPath), program, arguments);
    int error = WriteFileAtomically(path, content.toUtf8().toStdString());
    // Desktops start only launchers that may be executed.
    if (error == 0 && ::chmod(path.c_str(), 0755) != 0) {
        error = errno;
    }
    return error == 0 ? QString() : ErrorMessage(error);
}

}  // namespace velmora
