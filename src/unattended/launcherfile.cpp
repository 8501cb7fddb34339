#include "unattended/launcherfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/copytemporary.h"
#include "platform/descriptor.h"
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

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno != EINTR) {
            return false;
        }
        done += written > 0 ? static_cast<size_t>(written) : 0;
    }
    return true;
}

// The item at `path` itself is replaced, never written through: a link or a FIFO put there
// would otherwise hand the launcher to whatever it leads to. The new file is executable from
// the start (desktops start only launchers that may be executed), complete before it takes the
// name, and the rename swaps out whatever stood there without following it. Returns the errno.
int ReplaceWithLauncher(const std::string& path, const std::string& bytes) {
    struct stat old {};
    if (::lstat(path.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode)) {
            return EISDIR;
        }
        // A launcher the user made read-only is not ours to replace.
        if (S_ISREG(old.st_mode) && (old.st_mode & 0222) == 0) {
            return EACCES;
        }
        if (S_ISREG(old.st_mode) && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
            return errno;  // EACCES, or EROFS on a read-only file system
        }
    }
    const size_t slash = path.find_last_of('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string temporary = folder + CopyTemporaryTemplate(path.substr(slash + 1));
    FileDescriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!file.IsOpen()) {
        return errno;
    }
    if (::fchmod(file.Get(), 0755) != 0 || !WriteAll(file.Get(), bytes) ||
        ::fsync(file.Get()) != 0 || !file.Close() ||
        ::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno != 0 ? errno : EIO;
        ::unlink(temporary.c_str());
        return error;
    }
    return 0;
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
    const int error = ReplaceWithLauncher(path, content.toUtf8().toStdString());
    return error == 0 ? QString() : ErrorMessage(error);
}

}  // namespace velmora
