/*
 * Turns the shortcut builder's fields into the argument list a shortcut runs, lists the fixed
 * commands of the Execute box, and finds the current user's name for the log-off one.
 * ShortcutArguments appends each option only when its value is set, so the order of the appends is
 * the order the command line reads them. The result of CurrentUserName is meant to be passed to
 * PostActions, whose log-off command ends that user's session.
 */
#include "unattended/shortcutline.h"

#include <pwd.h>
#include <unistd.h>

namespace velmora {

QStringList ShortcutArguments(const ShortcutFields& fields) {
    QStringList arguments;
    // Appends an option and its value as two separate arguments, and nothing at all for an empty
    // value, so an empty Filter writes no "/f".
    const auto valued = [&arguments](const char* option, const QString& value) {
        if (!value.isEmpty()) {
            arguments << QLatin1String(option) << value;
        }
    };
    // A settings file replaces /s /f /t /w and /r or /n entirely; archive, backup, the action and
    // the later switches still follow it.
    if (!fields.SettingsFile.isEmpty()) {
        // The settings file brings its own job, API mode and subfolder choice.
        arguments << fields.SettingsFile;
    } else {
        valued("/s", fields.Source);
        valued("/f", fields.Filter);
        valued("/t", fields.Target);
        if (fields.UseAPI) {
            arguments << QStringLiteral("/w");
        }
        // One of /r or /n is always written here, so the subfolder choice is explicit on the
        // command line.
        arguments << (fields.RecurseSub ? QStringLiteral("/r") : QStringLiteral("/n"));
    }
    valued("/a", fields.Archive);
    valued("/b", fields.Backup);
    switch (fields.Action) {
        case LinkActionKind::Update:
            arguments << QStringLiteral("/u");
            break;
        case LinkActionKind::Mirror:
            arguments << QStringLiteral("/m");
            break;
        case LinkActionKind::Synchronize:
            arguments << QStringLiteral("/y");
            break;
        // None adds no action switch at all.
        case LinkActionKind::None:
            break;
    }
    if (fields.Forget) {
        arguments << QStringLiteral("/d");
    }
    if (fields.Quit) {
        arguments << QStringLiteral("/q");
    }
    if (fields.Hidden) {
        arguments << QStringLiteral("/h");
    }
    valued("/e", fields.Log);
    valued("/x", fields.Command);
    return arguments;
}

QList<PostAction> PostActions(const QString& userName) {
    return {
        {QStringLiteral("(None)"), QString()},
        {QStringLiteral("(Shutdown)"), QStringLiteral("systemctl poweroff")},
        {QStringLiteral("(Suspend)"), QStringLiteral("systemctl suspend")},
        {QStringLiteral("(Hibernate)"), QStringLiteral("systemctl hibernate")},
        {QStringLiteral("(Log off)"), QStringLiteral("loginctl terminate-user ") + userName},
        {QStringLiteral("(Reboot)"), QStringLiteral("systemctl reboot")},
    };
}

QString CurrentUserName() {
    const passwd* entry = ::getpwuid(::getuid());
    // A uid with no password entry gives its number as the name, e.g. "1000".
    return entry != nullptr ? QString::fromLocal8Bit(entry->pw_name) : QString::number(::getuid());
}

}  // namespace velmora
