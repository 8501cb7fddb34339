#include "unattended/scheduleunits.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <cerrno>

#include "platform/fileio.h"
#include "platform/fileitems.h"
#include "platform/namecodec.h"
#include "unattended/desktopentryexec.h"

namespace velmora {

namespace {

// Longest unit name systemd accepts, suffix included.
constexpr qsizetype kUnitNameMax = 255;

QString UnitName(const QString& launcherName, const QString& suffix) {
    const QString name = QStringLiteral("velmora-") + UnitNameEscape(launcherName) + suffix;
    return name.size() > kUnitNameMax ? QString() : name;
}

QString SystemdWord(const QString& text) {
    QString word;
    for (const QChar c : text) {
        switch (c.unicode()) {
            case u'\\':
                word += QStringLiteral("\\\\");
                break;
            case u'"':
                word += QStringLiteral("\\\"");
                break;
            case u'\t':
                word += QStringLiteral("\\t");
                break;
            case u'%':
                word += QStringLiteral("%%");
                break;
            case u'$':
                word += QStringLiteral("$$");
                break;
            default:
                word += c;
        }
    }
    return u'"' + word + u'"';
}

// The name in a unit's Description: quoted, so that no backslash ends the line, and with its
// "%" doubled, as Description expands specifiers.
QString DescriptionOf(const QString& launcherName) {
    QString name = launcherName;
    name.replace(u'%', QStringLiteral("%%"));
    return QStringLiteral("Velmora shortcut \"%1\"").arg(name);
}

// Runs systemctl --user with `arguments`; the reason when it could not be run or failed.
QString RunSystemctl(const UnitPlace& place, const QStringList& arguments) {
    if (place.systemctl.isEmpty()) {
        return QStringLiteral("systemctl was not found");
    }
    QProcess process;
    process.start(place.systemctl, QStringList{QStringLiteral("--user")} + arguments);
    if (!process.waitForStarted() || !process.waitForFinished(120000)) {
        return QStringLiteral("systemctl: ") + process.errorString();
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString said = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        return QStringLiteral("systemctl %1: %2")
            .arg(arguments.join(u' '),
                 said.isEmpty() ? QStringLiteral("exit status %1").arg(process.exitCode()) : said);
    }
    return {};
}

QString WriteUnit(const QString& path, const QString& content) {
    const int error = WriteFileAtomically(EncodeName(path), content.toUtf8().toStdString());
    return error == 0 ? QString()
                      : QStringLiteral("Couldn't write %1\n%2").arg(path, ErrorMessage(error));
}

QString Calendar(Schedule schedule) {
    switch (schedule) {
        case Schedule::Hourly:
            return QStringLiteral("hourly");
        case Schedule::Daily:
            return QStringLiteral("daily");
        case Schedule::Weekly:
            return QStringLiteral("weekly");
        case Schedule::None:
            break;
    }
    return {};
}

}  // namespace

UnitPlace DefaultUnitPlace() {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty()) {
        config = QDir::homePath() + QStringLiteral("/.config");
    }
    return {config + QStringLiteral("/systemd/user"),
            QStandardPaths::findExecutable(QStringLiteral("systemctl"))};
}

QString UnitNameEscape(const QString& text) {
    const std::string bytes = EncodeName(text);
    QString escaped;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || byte == ':' || byte == '_' ||
                           (byte == '.' && i > 0);
        if (byte == '/') {
            escaped += u'-';
        } else if (plain) {
            escaped += QChar(byte);
        } else {
            escaped += QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
        }
    }
    return escaped;
}

QString ServiceName(const QString& launcherName) {
    return UnitName(launcherName, QStringLiteral(".service"));
}

QString TimerName(const QString& launcherName) {
    return UnitName(launcherName, QStringLiteral(".timer"));
}

QString SystemdExecLine(const QString& program, const QStringList& arguments) {
    QString line = SystemdWord(program);
    for (const QString& argument : arguments) {
        line += u' ' + SystemdWord(argument);
    }
    return line;
}

QString ServiceContent(const QString& launcherName, const QString& program,
                       const QStringList& arguments) {
    return QStringLiteral(
               "[Unit]\n"
               "Description=%1\n"
               "\n"
               "[Service]\n"
               "Type=oneshot\n"
               "ExecStart=%2\n")
        .arg(DescriptionOf(launcherName), SystemdExecLine(program, arguments));
}

QString TimerContent(const QString& launcherName, Schedule schedule) {
    return QStringLiteral(
               "[Unit]\n"
               "Description=%1\n"
               "\n"
               "[Timer]\n"
               "OnCalendar=%2\n"
               "Persistent=true\n"
               "Unit=%3\n"
               "\n"
               "[Install]\n"
               "WantedBy=timers.target\n")
        .arg(DescriptionOf(launcherName), Calendar(schedule), ServiceName(launcherName));
}

QString ApplySchedule(const UnitPlace& place, const QString& launcherName, Schedule schedule,
                      const QString& program, const QStringList& arguments) {
    const QString service = ServiceName(launcherName);
    const QString timer = TimerName(launcherName);
    if (service.isEmpty() || timer.isEmpty()) {
        // No timer can have been made for such a name either.
        return schedule == Schedule::None
                   ? QString()
                   : QStringLiteral("The name \"%1\" is too long for a timer").arg(launcherName);
    }
    const QString servicePath = place.folder + u'/' + service;
    const QString timerPath = place.folder + u'/' + timer;
    if (schedule == Schedule::None) {
        if (!FileExists(EncodeName(servicePath)) && !FileExists(EncodeName(timerPath))) {
            return {};
        }
        QString failure;
        if (!place.systemctl.isEmpty()) {
            failure =
                RunSystemctl(place, {QStringLiteral("disable"), QStringLiteral("--now"), timer});
        }
        // Also without systemctl: the timer must not be wanted any more.
        RemoveFile(EncodeName(place.folder + QStringLiteral("/timers.target.wants/") + timer));
        for (const QString& path : {timerPath, servicePath}) {
            if (!RemoveFile(EncodeName(path))) {
                const int error = errno;
                if (FileExists(EncodeName(path))) {
                    return QStringLiteral("Couldn't remove %1\n%2").arg(path, ErrorMessage(error));
                }
            }
        }
        if (!place.systemctl.isEmpty() && failure.isEmpty()) {
            failure = RunSystemctl(place, {QStringLiteral("daemon-reload")});
        }
        return failure.isEmpty() ? QString()
                                 : QStringLiteral("Couldn't stop %1\n%2").arg(timerPath, failure);
    }
    const QString refusal =
        UnwritableTextReason(QStringList{launcherName, place.folder, program} + arguments);
    if (!refusal.isEmpty()) {
        return QStringLiteral("Couldn't write %1\n%2").arg(timerPath, refusal);
    }
    if (!QDir().mkpath(place.folder)) {
        return QStringLiteral("Couldn't create the folder %1").arg(place.folder);
    }
    QString failure = WriteUnit(servicePath, ServiceContent(launcherName, program, arguments));
    if (failure.isEmpty()) {
        failure = WriteUnit(timerPath, TimerContent(launcherName, schedule));
    }
    if (!failure.isEmpty()) {
        return failure;
    }
    failure = RunSystemctl(place, {QStringLiteral("daemon-reload")});
    if (failure.isEmpty()) {
        failure = RunSystemctl(place, {QStringLiteral("enable"), QStringLiteral("--now"), timer});
    }
    return failure.isEmpty()
               ? QString()
               : QStringLiteral("Couldn't start the timer %1\n%2").arg(timerPath, failure);
}

}  // namespace velmora
