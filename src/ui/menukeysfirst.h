#pragma once

#include <QObject>

class QWidget;

namespace velmora {

class CommandSurfaces;

// Makes the window's menu shortcuts win over a text box's own editing keys: Ctrl+U runs Update
// selected instead of clearing the box, Ctrl+A selects the list's rows. Plain typing stays with
// the box. A key of a disabled command does nothing rather than edit the text, so a key never
// means one thing in one state and another thing in another. Only the command table's keys
// count: a dialog's own keys (an edit menu's Ctrl+C) are not the window's.
class MenuKeysFirst : public QObject {
public:
    // The filter is installed on `box`; `commands` says which keys are the window's.
    MenuKeysFirst(const CommandSurfaces& commands, QWidget& box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsMenuKey(QEvent* event) const;

    const CommandSurfaces& m_commands;
};

}  // namespace velmora
