#include "ui/menukeysfirst.h"

#include <QAction>
#include <QDialog>
#include <QKeyEvent>
#include <QWidget>

namespace velmora {

namespace {

// A dialog's own actions (an edit menu's Ctrl+C) are not the window's menu keys.
bool BelongsToWindow(const QAction& action, const QWidget& window) {
    for (const QObject* owner = action.parent(); owner != nullptr; owner = owner->parent()) {
        if (owner == &window) {
            return true;
        }
        if (qobject_cast<const QDialog*>(owner) != nullptr) {
            return false;
        }
    }
    return false;
}

}  // namespace

MenuKeysFirst::MenuKeysFirst(QWidget& window, QWidget& box) : QObject(&box), m_window(window) {
    box.installEventFilter(this);
}

bool MenuKeysFirst::IsMenuKey(QEvent* event) const {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::ShiftModifier) {
        if (key->key() < Qt::Key_F1 || key->key() > Qt::Key_F35) {
            return false;  // typing
        }
    }
    const QKeySequence pressed(key->keyCombination());
    for (const QAction* action : m_window.findChildren<QAction*>()) {
        if (!action->shortcut().isEmpty() && action->shortcut() == pressed &&
            BelongsToWindow(*action, m_window)) {
            return true;
        }
    }
    return false;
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
