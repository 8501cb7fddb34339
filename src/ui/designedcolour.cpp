#include "ui/designedcolour.h"

#include <QEvent>
#include <QLabel>
#include <QPalette>

#include "ui/legiblecolour.h"

namespace velmora {

namespace {

// Owned by the label: puts the legible colour back after each change of style or palette of the
// label or of its window, whose background it must stand out from (a sheet's palette is not
// passed on to the children).
class ColourKeeper : public QObject {
public:
    ColourKeeper(QLabel* label, const QColor& wanted)
        : QObject(label), m_label(label), m_window(label->window()), m_wanted(wanted) {
        label->installEventFilter(this);
        m_window->installEventFilter(this);
        Apply();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if ((watched == m_label || watched == m_window) &&
            (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange)) {
            Apply();
        }
        return false;
    }

private:
    void Apply() {
        SetDesignedColour(m_label,
                          LegibleOn(m_wanted, m_window->palette().color(QPalette::Window)));
    }

    QLabel* m_label;
    QWidget* m_window;  // a parent of the label, so it outlives this keeper
    QColor m_wanted;
};

}  // namespace

void SetDesignedColour(QLabel* label, const QColor& colour) {
    const QString sheet = QStringLiteral("color: %1;").arg(colour.name());
    // Setting a sheet changes the style, which would bring us back here: only when it differs.
    if (label->styleSheet() != sheet) {
        label->setStyleSheet(sheet);
    }
    // Also for a label that is not polished yet, which reads its palette.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

void KeepDesignedColour(QLabel* label, const QColor& wanted) {
    new ColourKeeper(label, wanted);
}

}  // namespace velmora
