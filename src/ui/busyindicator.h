#pragma once

#include <QWidget>

class QTimer;

namespace velmora {

// The progress windows' one busy indicator (their animation): a small ring of dots that
// turns while the widget is visible. It shows that work goes on, never how much of it.
class BusyIndicator : public QWidget {
    Q_OBJECT

public:
    explicit BusyIndicator(QWidget* parent);

    QSize sizeHint() const override;
    bool Running() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer* m_timer;
    int m_step = 0;
};

}  // namespace velmora
