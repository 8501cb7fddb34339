#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// The action a shortcut asks for after its scan.
enum class LinkActionKind { Update, Synchronize, Mirror, None };

// What the shortcut builder's fields hold, without any widget.
struct ShortcutFields {
    QString
        SettingsFile;  // LinkVmp: when given, it supplies source, filter, target, API, subfolders
    QString Source;
    QString Filter;
    QString Target;
    bool UseAPI = false;
    bool RecurseSub = true;
    QString Archive;  // tokens stay unexpanded: the running shortcut expands them
    QString Backup;
    LinkActionKind Action = LinkActionKind::Update;
    bool Forget = false;
    bool Quit = false;
    bool Hidden = false;
    QString Log;
    QString Command;  // the command text itself, empty for none
};

// The command line of a shortcut as separate arguments, in the order velmo reads them: the
// settings file (and then no /s /f /t /w /r /n), /s /f /t /w, /r or /n, /a /b, the action, /d
// /q /h, /e, /x. Empty texts are left out.
QStringList ShortcutArguments(const ShortcutFields& fields);

// The items of the "Execute" box that stand for a command, and what each one runs.
struct PostAction {
    QString item;
    QString command;
};
// "(None)" first (no command), then shutdown, suspend, hibernate, log off (ending `userName`'s
// session) and reboot.
QList<PostAction> PostActions(const QString& userName);
// The name of the user running the program, from the password database.
QString CurrentUserName();

}  // namespace velmora
