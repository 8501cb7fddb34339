#pragma once

#include <QLabel>

namespace velmora {

// An address shown as a link: underlined, in the style's link colour, with a hand cursor.
// A click, or Space or Enter while it has the focus, emits `clicked`; what opens is the
// owner's business.
class LinkLabel : public QLabel {
    Q_OBJECT

public:
    LinkLabel(const QString& text, QWidget* parent);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace velmora
