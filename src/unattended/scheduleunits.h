#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// How often a systemd user timer starts a shortcut's command line.
enum class Schedule { None, Hourly, Daily, Weekly };

// Where the user's units go and the systemctl that loads them.
struct UnitPlace {
    QString folder;     // $XDG_CONFIG_HOME/systemd/user, by default ~/.config/systemd/user
    QString systemctl;  // empty when it is not installed
};
UnitPlace DefaultUnitPlace();

// A text as one part of a unit name, escaped as systemd-escape does: "/" becomes "-", and every
// byte that is not a letter, digit, ":", "_" or "." (a leading "." too) becomes "\xNN".
QString UnitNameEscape(const QString& text);

// The service and timer of the launcher at `launcherPath` (absolute):
// "velmora-<escaped name>-<first 8 hex digits of the SHA-1 of the path's bytes>.service" and
// ".timer", so that launchers of one name in different folders keep their own timers. Empty
// when the name would be longer than a unit name may be.
QString ServiceName(const QString& launcherPath);
QString TimerName(const QString& launcherPath);

// ExecStart's value: the program and each argument in double quotes with systemd's escapes
// inside (a backslash doubled, \" for a quote, \t for a tab), "%" written "%%" and "$" written
// "$$", so that systemd passes them unchanged.
QString SystemdExecLine(const QString& program, const QStringList& arguments);

// The service runs the program with `arguments`, followed by /q and /h where they are missing:
// a run started by a timer must end by itself.
QString ServiceContent(const QString& launcherPath, const QString& program,
                       const QStringList& arguments);
QString TimerContent(const QString& launcherPath, Schedule schedule);

// With a schedule: writes the service and the timer of the launcher at `launcherPath`, reloads the
// user's units and enables and starts the timer. Without one: stops and removes a timer and service
// written before for that launcher (nothing happens when there are none). Runs systemctl as a
// program with arguments and waits for it. Returns what went wrong, naming the unit file and the
// reason, or an empty text; unit files already written stay.
QString ApplySchedule(const UnitPlace& place, const QString& launcherPath, Schedule schedule,
                      const QString& program, const QStringList& arguments);

}  // namespace velmora
