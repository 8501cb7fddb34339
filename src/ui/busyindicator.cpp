/*
 * Draws a ring of kDots dots whose brightest dot moves one place every kStepMs milliseconds: a
 * timer owned by the widget advances m_step and repaints, and showing or hiding the widget starts
 * or stops that timer, so Running() is true just while it is shown.
 */
#include "ui/busyindicator.h"

#include <QPainter>
#include <QTimer>
#include <cmath>
#include <numbers>

namespace velmora {

namespace {

constexpr int kDots = 8;
constexpr int kStepMs = 100;
constexpr int kSize = 24;

}  // namespace

BusyIndicator::BusyIndicator(QWidget* parent) : QWidget(parent), m_timer(new QTimer(this)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // Wraps after the last dot: step 7 becomes 0.
        m_step = (m_step + 1) % kDots;
        update();
    });
}

QSize BusyIndicator::sizeHint() const {
    return {kSize, kSize};
}

bool BusyIndicator::Running() const {
    return m_timer->isActive();
}

void BusyIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QPointF centre = QRectF(rect()).center();
    const double side = std::min(width(), height());
    const double radius = side * 0.36;
    const double dot = side * 0.09;
    QColor colour = palette().color(QPalette::Highlight);
    for (int i = 0; i < kDots; ++i) {
        // The dot of the current step is full, the ones behind it fade.
        const int age = (m_step - i + kDots) % kDots;
        // Example with 8 dots at step 2: dot 2 has age 0 and alpha 1.0, dot 1 has age 1 and alpha
        // about 0.89, dot 3 has age 7 and alpha 0.2.
        colour.setAlphaF(1.0 - 0.8 * age / (kDots - 1));
        painter.setBrush(colour);
        // Angle 0 is straight up and angles grow clockwise, since y grows downwards.
        const double angle = 2 * std::numbers::pi * i / kDots;
        painter.drawEllipse(
            QPointF(centre.x() + radius * std::sin(angle), centre.y() - radius * std::cos(angle)),
            dot, dot);
    }
}

void BusyIndicator::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_timer->start(kStepMs);
}

void BusyIndicator::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_timer->stop();
}

}  // namespace velmora
