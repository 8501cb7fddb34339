#pragma once

#include <QKeySequence>
#include <QString>
#include <functional>

#include "ui/commandenabling.h"

namespace velmora {

// How a window command runs; it also says when the command is refused.
enum class CommandRun {
    Worker,     // reads or writes the disks: on a worker thread; refused while a command runs
    List,       // changes only rows: here, the selection carried into the rows and back
    Window,     // the window's own work or a dialog of its own; refused while a command runs
    Anytime,    // the window's own work that may run beside a command (Swap)
    Toggle,     // a check mark the window reads when it needs it
    Submenu,    // holds the items whose `menu` names it
    Separator,  // a line between items
};

// One line of the window's command table: where the command sits in the menus, the list's
// pop-up menu and the tool bar, what it looks like there, when it is offered and what it does.
struct WindowCommand {
    QString name;  // object name of the menu item (or submenu, or separator)
    QString menu;  // object name of the menu or submenu that holds it
    QString caption;
    QKeySequence key;
    QString popupName;     // its twin in the list's pop-up menu; empty: not there
    QString popupCaption;  // the twin's caption where it differs
    QString hint;          // what the status line says while the pointer is on it
    QString toolText;      // its tool button's text and tooltip; empty: not on the tool bar
    QString icon;          // freedesktop icon name; our own drawing of it when the theme has none
    CommandRun run = CommandRun::Window;
    CommandEnabling enabling = CommandEnabling::Always;
    std::function<void()> handler;
};

// A menu of the menu bar.
struct WindowMenu {
    QString name;
    QString caption;
};

}  // namespace velmora
