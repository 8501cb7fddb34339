/*
 * Builds a window's menu bar, list pop-up and tool bar from its command table, and records each
 * action by item name and each action's enabling rule. The constructor creates the top menus
 * first, then adds each command to its menu and, when it has one, to its pop-up twin menu. It then
 * fills the tool bar by command name. Each menu's aboutToShow emits MenuOpening, so the owner can
 * reapply the rules through ApplyEnabling.
 */
#include "ui/commandsurfaces.h"

#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <algorithm>

namespace velmora {

QIcon CommandIcon(const WindowCommand& command) {
    if (command.icon.isEmpty()) {
        return {};
    }
    // The desktop's icon theme first; our own drawing where it has none.
    return QIcon::fromTheme(command.icon,
                            QIcon(QStringLiteral(":/icons/%1.svg").arg(command.icon)));
}

CommandSurfaces::CommandSurfaces(QMainWindow& window, const std::vector<WindowMenu>& menus,
                                 std::vector<WindowCommand> commands, const QStringList& toolBar,
                                 Invoke invoke)
    : QObject(&window), m_commands(std::move(commands)), m_invoke(std::move(invoke)) {
    // Every command's menu must exist before that command comes: top menus are made here, and
    // submenus by an earlier Submenu command of the table.
    for (const WindowMenu& item : menus) {
        QMenu* menu = window.menuBar()->addMenu(item.caption);
        menu->setObjectName(item.name);
        m_menus.insert(item.name, menu);
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { emit MenuOpening(menu); });
    }
    m_popup = new QMenu(&window);
    m_popup->setObjectName(QStringLiteral("PopupMenu"));
    connect(m_popup, &QMenu::aboutToShow, this, [this] { emit MenuOpening(m_popup); });
    // The pop-up menu holds the twins of the Edit menu's items, its submenus those of the
    // Edit menu's submenus: by the name of the menu they stand for.
    QHash<QString, QMenu*> popupMenus{{QStringLiteral("EditMenu"), m_popup}};

    for (const WindowCommand& command : m_commands) {
        QMenu* menu = m_menus.value(command.menu);
        Q_ASSERT(menu != nullptr);
        AddItem(*menu, command, false);
        // Only commands of the Edit menu, or of a submenu that already has a pop-up twin, get a
        // pop-up item; the rest are skipped.
        QMenu* popupMenu = popupMenus.value(command.menu);
        if (command.popupName.isEmpty() || popupMenu == nullptr) {
            continue;
        }
        QAction* twin = AddItem(*popupMenu, command, true);
        if (command.run == CommandRun::Submenu) {
            // Keyed by the command's menu-bar name, so the submenu's own commands, which name that
            // menu, find the twin.
            popupMenus.insert(command.name, twin->menu());
        }
    }

    QToolBar* bar = window.addToolBar(QStringLiteral("SpeedBar"));
    m_toolBar = bar;
    bar->setToolButtonStyle(Qt::ToolButtonFollowStyle);
    bar->setObjectName(QStringLiteral("SpeedBar"));
    bar->setMovable(false);
    for (const QString& name : toolBar) {
        if (name.isEmpty()) {
            bar->addSeparator();
            continue;
        }
        const WindowCommand* command = Command(name);
        Q_ASSERT(command != nullptr);
        QAction* tool = bar->addAction(CommandIcon(*command), command->toolText);
        tool->setToolTip(command->toolText);
        tool->setStatusTip(command->hint);
        // Tool buttons are never disabled by the menus' rules: they keep their commands' own
        // guards. Only commands whose dialogs are not there yet stay disabled.
        tool->setEnabled(command->enabling != CommandEnabling::Later);
        // The lambda keeps a reference into m_commands, which nothing changes after this
        // constructor.
        const WindowCommand& target = *command;
        connect(tool, &QAction::triggered, this, [this, &target] { m_invoke(target); });
    }
}

QAction* CommandSurfaces::AddItem(QMenu& menu, const WindowCommand& command, bool popup) {
    // Pop-up twins are registered under their pop-up name, so they do not replace the menu item in
    // m_actions.
    const QString name = popup ? command.popupName : command.name;
    const QString caption =
        popup && !command.popupCaption.isEmpty() ? command.popupCaption : command.caption;
    QAction* action = nullptr;
    switch (command.run) {
        case CommandRun::Separator:
            action = menu.addSeparator();
            break;
        case CommandRun::Submenu: {
            QMenu* submenu = menu.addMenu(caption);
            submenu->setObjectName(name);
            m_menus.insert(name, submenu);
            action = submenu->menuAction();
            break;
        }
        case CommandRun::Toggle:
            action = menu.addAction(caption);
            action->setCheckable(true);
            break;
        // Every other kind of run is a plain command item. Only the menu-bar item carries the
        // shortcut, so the key belongs to a single action.
        default:
            action = menu.addAction(caption);
            if (!popup) {
                action->setShortcut(command.key);
            }
            connect(action, &QAction::triggered, this, [this, &command] { m_invoke(command); });
            break;
    }
    action->setObjectName(name);
    action->setStatusTip(command.hint);
    if (command.run != CommandRun::Submenu) {
        action->setIcon(CommandIcon(command));
    }
    // Later items start disabled and stay so, because CommandEnabled never offers them.
    action->setEnabled(command.enabling != CommandEnabling::Later);
    m_actions.insert(name, action);
    // Separators and submenu entries get a rule too, so ApplyEnabling can grey out a whole
    // submenu.
    m_rules.insert(action, command.enabling);
    return action;
}

bool CommandSurfaces::IsCommandKey(const QKeySequence& key) const {
    return std::any_of(m_commands.begin(), m_commands.end(), [&key](const WindowCommand& command) {
        return !command.key.isEmpty() && command.key == key;
    });
}

const WindowCommand* CommandSurfaces::Command(const QString& name) const {
    const auto found = std::find_if(m_commands.begin(), m_commands.end(),
                                    [&](const WindowCommand& c) { return c.name == name; });
    return found != m_commands.end() ? &*found : nullptr;
}

QMenu* CommandSurfaces::Menu(const QString& name) const {
    return m_menus.value(name);
}

QAction* CommandSurfaces::Action(const QString& name) const {
    return m_actions.value(name);
}

void CommandSurfaces::SetEnabled(const QString& name, bool enabled) {
    if (const WindowCommand* command = Command(name)) {
        for (const QString& itemName : {command->name, command->popupName}) {
            if (QAction* action = m_actions.value(itemName)) {
                action->setEnabled(enabled);
            }
        }
    }
}

void CommandSurfaces::ApplyEnabling(const QMenu& menu,
                                    const std::function<bool(CommandEnabling)>& offered) {
    // findChildren searches recursively, and submenus made by addMenu are children of their menu,
    // so their items are reached too. JobBoxes items keep the state the job boxes gave them.
    for (QAction* action : menu.findChildren<QAction*>()) {
        const auto rule = m_rules.constFind(action);
        if (rule != m_rules.cend() && *rule != CommandEnabling::JobBoxes) {
            action->setEnabled(offered(*rule));
        }
    }
}

}  // namespace velmora
