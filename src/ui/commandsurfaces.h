#pragma once

#include <QHash>
#include <QObject>
#include <functional>
#include <vector>

#include "ui/windowcommand.h"

class QAction;
class QIcon;
class QKeySequence;
class QMainWindow;
class QMenu;
class QToolBar;

namespace velmora {

// The command's icon from the desktop's theme, or our own drawing of it.
QIcon CommandIcon(const WindowCommand& command);

// The menu bar, the list's pop-up menu and the tool bar of a window, built from its command
// table. Every item, wherever it is, calls the one `invoke` with its command.
class CommandSurfaces : public QObject {
    Q_OBJECT

public:
    using Invoke = std::function<void(const WindowCommand&)>;

    // `toolBar` lists the tool buttons from left to right by command name; "" is a separator.
    CommandSurfaces(QMainWindow& window, const std::vector<WindowMenu>& menus,
                    std::vector<WindowCommand> commands, const QStringList& toolBar, Invoke invoke);

    const WindowCommand* Command(const QString& name) const;
    // Whether `key` is the shortcut of a command of the table.
    bool IsCommandKey(const QKeySequence& key) const;
    QMenu* Menu(const QString& name) const;
    QAction* Action(const QString& name) const;
    QMenu* Popup() const { return m_popup; }
    QToolBar* ToolBar() const { return m_toolBar; }
    // The menu item and its pop-up twin.
    void SetEnabled(const QString& name, bool enabled);
    // Each item of `menu` (submenus included) by its rule; Scan and Refresh stay as they are.
    void ApplyEnabling(const QMenu& menu, const std::function<bool(CommandEnabling)>& offered);

signals:
    // A menu of the menu bar or the pop-up menu is about to open.
    void MenuOpening(QMenu* menu);

private:
    QAction* AddItem(QMenu& menu, const WindowCommand& command, bool popup);

    std::vector<WindowCommand> m_commands;
    Invoke m_invoke;
    QMenu* m_popup = nullptr;
    QToolBar* m_toolBar = nullptr;
    QHash<QString, QMenu*> m_menus;      // by name: menu bar menus, submenus, pop-up submenus
    QHash<QString, QAction*> m_actions;  // by name: items of the menus and of the pop-up
    QHash<const QAction*, CommandEnabling> m_rules;
};

}  // namespace velmora
