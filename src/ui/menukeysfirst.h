#pragma once

#include <QObject>

class QWidget;

namespace velmora {

// Makes the window's menu shortcuts win over a text box's own editing keys: Ctrl+U runs Update
// selected instead of clearing the box, Ctrl+A selects the list's rows. Plain typing stays with
// the box. A key of a disabled command does nothing rather than edit the text, so a key never
// means one thing in one state and another thing in another.
class MenuKeysFirst : public QObject {
public:
    // `window` holds the actions whose shortcuts win; the filter is installed on `box`.
    MenuKeysFirst(QWidget& window, QWidget& box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsMenuKey(QEvent* event) const;

    QWidget& m_window;
};

}  // namespace velmora
