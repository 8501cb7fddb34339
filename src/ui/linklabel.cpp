/*
 * Makes a label into a link that works by mouse and keyboard. The constructor sets its look and
 * focus behaviour. The event handlers turn a completed left click, or Space or Enter, into
 * `clicked`, and paintEvent draws a focus frame while the label has the focus.
 */
#include "ui/linklabel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace velmora {

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    // An address is shown as given, never read as markup.
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    // Only Tab gives it the focus, so a mouse click does not take the focus away from another
    // control.
    setFocusPolicy(Qt::TabFocus);
    setForegroundRole(QPalette::Link);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // Acts on release and only inside the label, so pressing and then dragging out of it emits
    // nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void LinkLabel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        emit clicked();
        return;
    }
    // Other keys keep QLabel's own handling.
    QLabel::keyPressEvent(event);
}

void LinkLabel::paintEvent(QPaintEvent* event) {
    // The text is drawn first, then the focus frame over the contents rect.
    QLabel::paintEvent(event);
    if (!hasFocus()) {
        return;
    }
    // Keyboard users see which link Space opens.
    QStylePainter painter(this);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = contentsRect();
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
}

}  // namespace velmora
