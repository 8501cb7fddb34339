/*
 * Creates and removes the systemd user units that start a launcher's command line on a schedule. A
 * unit name is the launcher's name, escaped as systemd-escape does, followed by a hash of its
 * path. The service's ExecStart quotes the program and arguments for systemd and adds /q and /h,
 * and the timer names that service. ApplySchedule writes both files and then runs systemctl
 * daemon-reload and enable --now; with Schedule::None it disables, deletes and reloads instead,
 * turning each failure into one message text.
 */
#include "unattended/scheduleunits.h"

#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <cerrno>

#include "platform/fileio.h"
#include "platform/fileitems.h"
#include "platform/namecodec.h"
#include "unattended/commandline.h"
#include "unattended/desktopentryexec.h"
#include "unattended/launcherfile.h"

namespace velmora {

namespace {

// Longest unit name systemd accepts, suffix included.
constexpr qsizetype kUnitNameMax = 255;

// Launchers of the same name in different folders each keep their own timer: the name is
// followed by a short hash of the launcher's path.
QString UnitName(const QString& launcherPath, const QString& suffix) {
    // The path is cleaned before hashing, so "/x/a/../b.desktop" and "/x/b.desktop" get the same
    // hash and the same units.
    const QByteArray path = QByteArray::fromStdString(EncodeName(QDir::cleanPath(launcherPath)));
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(path, QCryptographicHash::Sha1).toHex().left(8));
    const QString name = QStringLiteral("velmora-") + UnitNameEscape(LauncherName(launcherPath)) +
                         u'-' + hash + suffix;
    // A name longer than kUnitNameMax gives empty text, which ApplySchedule reports as a name too
    // long for a timer.
    return name.size() > kUnitNameMax ? QString() : name;
}

bool HoldsSwitch(const QStringList& arguments, QChar letter) {
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (!IsSwitch(arguments[i])) {
            continue;
        }
        const QChar given = arguments[i][1].toLower();
        if (given == letter) {
            return true;
        }
        if (TakesValue(given)) {
            ++i;  // a value, even one that looks like a switch
        }
    }
    return false;
}

// A timer has no one to close the window or answer a question: the run ends by itself and
// shows nothing.
QStringList ScheduledArguments(const QStringList& arguments) {
    QStringList scheduled = arguments;
    // Each missing switch is appended in lowercase as "/q" or "/h"; one already given in either
    // case counts as present, since the given letter is lowered before comparing.
    for (const QChar letter : {u'q', u'h'}) {
        if (!HoldsSwitch(arguments, letter)) {
            scheduled << QStringLiteral("/") + letter;
        }
    }
    return scheduled;
}

// Every word is put in double quotes, even one without blanks; for the text 5% $x the word is "5%%
// $$x".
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
QString DescriptionOf(const QString& launcherPath) {
    QString name = LauncherName(launcherPath);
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
    // A systemctl that has not ended after two minutes counts as failed; errorString then gives
    // Qt's reason, such as a timeout or a program that could not start.
    if (!process.waitForStarted() || !process.waitForFinished(120000)) {
        return QStringLiteral("systemctl: ") + process.errorString();
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        // The trimmed standard error is the reason; when it is empty, the exit status takes its
        // place, as in "systemctl daemon-reload: exit status 1".
        const QString said = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        return QStringLiteral("systemctl %1: %2")
            .arg(arguments.join(u' '),
                 said.isEmpty() ? QStringLiteral("exit status %1").arg(process.exitCode()) : said);
    }
    return {};
}

QString WriteUnit(const QString& path, const QString& content) {
    // A nonzero errno from the write becomes "Couldn't write <path>" with the system's reason on
    // the next line.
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
    // An unset or empty XDG_CONFIG_HOME falls back to ~/.config.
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
        // A "." is plain only after the first byte, so ".hidden" becomes "\x2ehidden".
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || byte == ':' || byte == '_' ||
                           (byte == '.' && i > 0);
        if (byte == '/') {
            escaped += u'-';
        } else if (plain) {
            escaped += QChar(byte);
        } else {
            // Each byte of the encoded name is escaped on its own as two lowercase hex digits: a
            // blank gives "\x20", and "-" gives "\x2d", keeping "-" free to stand for "/".
            escaped += QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
        }
    }
    return escaped;
}

QString ServiceName(const QString& launcherPath) {
    return UnitName(launcherPath, QStringLiteral(".service"));
}

QString TimerName(const QString& launcherPath) {
    return UnitName(launcherPath, QStringLiteral(".timer"));
}

QString SystemdExecLine(const QString& program, const QStringList& arguments) {
    QString line = SystemdWord(program);
    for (const QString& argument : arguments) {
        line += u' ' + SystemdWord(argument);
    }
    return line;
}

QString ServiceContent(const QString& launcherPath, const QString& program,
                       const QStringList& arguments) {
    return QStringLiteral(
               "[Unit]\n"
               "Description=%1\n"
               "\n"
               "[Service]\n"
               "Type=oneshot\n"
               "ExecStart=%2\n")
        .arg(DescriptionOf(launcherPath), SystemdExecLine(program, ScheduledArguments(arguments)));
}

QString TimerContent(const QString& launcherPath, Schedule schedule) {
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
        .arg(DescriptionOf(launcherPath), Calendar(schedule), ServiceName(launcherPath));
}

QString ApplySchedule(const UnitPlace& place, const QString& launcherPath, Schedule schedule,
                      const QString& program, const QStringList& arguments) {
    const QString service = ServiceName(launcherPath);
    const QString timer = TimerName(launcherPath);
    // ".service" is longer than ".timer", so a name can fit as a timer but not as a service.
    // Either name being empty refuses, and removal then has nothing to do.
    if (service.isEmpty() || timer.isEmpty()) {
        // No timer can have been made for such a name either.
        return schedule == Schedule::None
                   ? QString()
                   : QStringLiteral("The name \"%1\" is too long for a timer")
                         .arg(LauncherName(launcherPath));
    }
    const QString servicePath = place.folder + u'/' + service;
    const QString timerPath = place.folder + u'/' + timer;
    if (schedule == Schedule::None) {
        // When neither file exists, nothing was scheduled, so systemctl is not run at all.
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
                // errno is saved at once, before FileExists runs; a file that is already gone does
                // not count as a failure.
                const int error = errno;
                if (FileExists(EncodeName(path))) {
                    return QStringLiteral("Couldn't remove %1\n%2").arg(path, ErrorMessage(error));
                }
            }
        }
        // daemon-reload follows the deletion so systemd forgets the units. It is skipped when
        // disable already failed, so the first reason is the one reported.
        if (!place.systemctl.isEmpty() && failure.isEmpty()) {
            failure = RunSystemctl(place, {QStringLiteral("daemon-reload")});
        }
        return failure.isEmpty() ? QString()
                                 : QStringLiteral("Couldn't stop %1\n%2").arg(timerPath, failure);
    }
    const QString refusal =
        UnwritableTextReason(QStringList{launcherPath, place.folder, program} + arguments);
    if (!refusal.isEmpty()) {
        return QStringLiteral("Couldn't write %1\n%2").arg(timerPath, refusal);
    }
    if (!QDir().mkpath(place.folder)) {
        return QStringLiteral("Couldn't create the folder %1").arg(place.folder);
    }
    // The timer is written only after its service, so a failed service write stops before the
    // timer.
    QString failure = WriteUnit(servicePath, ServiceContent(launcherPath, program, arguments));
    if (failure.isEmpty()) {
        failure = WriteUnit(timerPath, TimerContent(launcherPath, schedule));
    }
    if (!failure.isEmpty()) {
        return failure;
    }
    // daemon-reload makes systemd read the new files before enable --now enables and starts the
    // timer; a failed reload skips the enable.
    failure = RunSystemctl(place, {QStringLiteral("daemon-reload")});
    if (failure.isEmpty()) {
        failure = RunSystemctl(place, {QStringLiteral("enable"), QStringLiteral("--now"), timer});
    }
    return failure.isEmpty()
               ? QString()
               : QStringLiteral("Couldn't start the timer %1\n%2").arg(timerPath, failure);
}

}  // namespace velmora
