#include "ui/menukeysfirst.h"

#include <QKeyEvent>
#include <QWidget>

#include "ui/commandsurfaces.h"

namespace velmora {

MenuKeysFirst::MenuKeysFirst(const CommandSurfaces& commands, QWidget& box)
    : QObject(&box), m_commands(commands) {
    box.installEventFilter(this);
}

bool MenuKeysFirst::IsMenuKey(QEvent* event) const {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::ShiftModifier) {
        if (key->key() < Qt::Key_F1 || key->key() > Qt::Key_F35) {
            return false;  // typing
        }
    }
    return m_commands.IsCommandKey(QKeySequence(key->keyCombination()));
}

bool MenuKeysFirst::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && IsMenuKey(event)) {
        // Not taken by the box: the shortcut runs.
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::KeyPress && IsMenuKey(event)) {
        // The command is disabled just now; the key still does not edit the text.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace velmora
