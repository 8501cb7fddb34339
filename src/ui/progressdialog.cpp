/*
 * One dialog serves two kinds of progress window. Apply binds it to an OperationProgress, sets
 * captions, visibility and object name by the window kind, and starts a repeating timer. On each
 * tick, Refresh copies the current file, paths, percent and bar position from the bound object.
 * Pause and Cancel act on the bound object directly. Finish stops the timer, unbinds the object
 * and hides the window. While no object is bound, Refresh, Pause and Esc do nothing.
 */
#include "ui/progressdialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "ui/busyindicator.h"
#include "ui/labelpath.h"
#include "ui/pathpair.h"

namespace velmora {

namespace {

constexpr int kRefreshMs = 100;
// The path labels' minimum width in pixels. Refresh shortens paths to at least this width, even
// before layout has sized the labels.
constexpr int kPathWidth = 346;

}  // namespace

// The customized flags ask for a title bar with no close-button hint.
ProgressDialog::ProgressDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_file(new QLabel(this)),
      m_labelFrom(new QLabel(QStringLiteral("From:"), this)),
      m_from(new QLabel(this)),
      m_labelTo(new QLabel(QStringLiteral("To:"), this)),
      m_to(new QLabel(this)),
      m_gauge(new QProgressBar(this)),
      m_bar(new QProgressBar(this)),
      m_animation(new BusyIndicator(this)),
      m_pause(new QPushButton(QStringLiteral("&Pause"), this)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"), this)),
      m_timer(new QTimer(this)) {
    setObjectName(QStringLiteral("TProgress"));
    auto* layout = new QGridLayout(this);
    // One busy indicator (the animation) beside the current file; the bar below always
    // shows the real progress.
    layout->addWidget(m_animation, 0, 0, 2, 1, Qt::AlignLeft | Qt::AlignTop);
    // The gauge sits right-aligned in row 0, above the file name and beside the animation.
    layout->addWidget(m_gauge, 0, 1, Qt::AlignRight);
    m_animation->setObjectName(QStringLiteral("Flying"));
    layout->addWidget(m_file, 1, 1);
    layout->addWidget(m_labelFrom, 2, 0);
    layout->addWidget(m_from, 2, 1);
    layout->addWidget(m_labelTo, 3, 0);
    layout->addWidget(m_to, 3, 1);
    // The overall bar spans both columns under the From and To lines.
    layout->addWidget(m_bar, 4, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pause);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons, 5, 0, 1, 2);
    m_from->setMinimumWidth(kPathWidth);
    m_to->setMinimumWidth(kPathWidth);
    m_gauge->setRange(0, 100);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    m_pause->setObjectName(QStringLiteral("Pause"));
    // Cancel is the default button, so Enter cancels the operation rather than pausing it.
    m_cancel->setDefault(true);
    m_bar->setObjectName(QStringLiteral("Bar"));
    m_bar->setTextVisible(false);
    m_from->setObjectName(QStringLiteral("From"));
    m_to->setObjectName(QStringLiteral("To"));
    m_gauge->setObjectName(QStringLiteral("Gauge"));
    setTabOrder(m_pause, m_cancel);
    // Goes through the overridden reject, the same path as Esc. That cancels the operation but
    // leaves the window open until Finish hides it.
    connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_pause, &QPushButton::clicked, this, [this] {
        if (m_progress != nullptr) {
            m_progress->TogglePause();
            // The caption is read back from the object's Paused state after the toggle, not
            // flipped locally.
            m_pause->setText(m_progress->Paused ? QStringLiteral("&Continue")
                                                : QStringLiteral("&Pause"));
        }
    });
    connect(m_timer, &QTimer::timeout, this, [this] { Refresh(); });
}

void ProgressDialog::reject() {
    // Unlike QDialog::reject, this does not close the window; Finish hides it later.
    if (m_progress != nullptr) {
        m_progress->Cancel();
        m_pause->setText(QStringLiteral("&Pause"));
    }
}

void ProgressDialog::Apply(const ProgressDialogState& state, OperationProgress& progress) {
    m_progress = &progress;
    m_window = state.window;
    // Compare chooses the TFileOpDlg look: Source and Target captions, the To line always shown,
    // and no file name, gauge or Pause.
    const bool compare = state.window == ProgressWindow::Compare;
    setObjectName(compare ? QStringLiteral("TFileOpDlg") : QStringLiteral("TProgress"));
    setWindowTitle(state.caption);
    m_labelFrom->setText(compare ? QStringLiteral("Source:") : QStringLiteral("From:"));
    m_labelTo->setText(compare ? QStringLiteral("Target:") : QStringLiteral("To:"));
    m_labelTo->setVisible(compare || state.toVisible);
    m_to->setVisible(compare || state.toVisible);
    m_file->setVisible(!compare);
    m_gauge->setVisible(!compare && state.gaugeVisible);
    m_pause->setVisible(!compare);
    m_animation->setObjectName(compare ? QStringLiteral("AnimateComp") : QStringLiteral("Flying"));
    // Shown only when animations are on and the state asks for an animation.
    m_animation->setVisible(m_animations && state.animation != ProgressAnimation::None);
    // Each Apply starts with the button captioned Pause, whatever the previous operation left.
    m_pause->setText(QStringLiteral("&Pause"));
    // Refreshed before show(), so the labels are filled from the new progress object before the
    // window appears.
    Refresh();
    if (state.visible && !isVisible()) {
        show();
    }
    if (!state.visible && isVisible()) {
        hide();
    }
    // Calling start on a running QTimer restarts it, so each Apply begins a fresh 100 ms cycle.
    m_timer->start(kRefreshMs);
}

void ProgressDialog::Finish() {
    m_timer->stop();
    m_progress = nullptr;
    hide();
}

void ProgressDialog::Refresh() {
    if (m_progress == nullptr) {
        return;
    }
    m_file->setText(m_progress->File());
    const QString from = m_progress->From();
    const QString to = m_progress->To();
    // isVisibleTo(this) asks whether the To line would show within the dialog, so the test holds
    // even while the dialog itself is hidden.
    if (m_to->isVisibleTo(this)) {
        // Shortened together, so that the two lines still differ where the paths do.
        const ShortPair shown = ShortenPair(from, to, QFontMetrics(m_from->font()),
                                            std::max(m_from->width(), m_from->minimumWidth()));
        m_from->setText(shown.from);
        m_to->setText(shown.to);
    } else {
        // With no To line, the From path is shortened alone by dropping its leading folders.
        m_from->setText(PathForLabel(m_from, from));
    }
    // The tooltips always carry the full paths, including the To path while its line is hidden.
    m_from->setToolTip(from);
    m_to->setToolTip(to);
    m_gauge->setValue(m_progress->Percent.load());
    const int64_t maximum = m_progress->BarMax.load();
    // The bar counts in thousandths, so 64-bit positions map into an int range. Position 3 of
    // maximum 8 gives 375. The position is capped at the maximum, and a maximum of 0 or less shows
    // an empty bar.
    m_bar->setRange(0, 1000);
    m_bar->setValue(
        maximum > 0 ? static_cast<int>(std::min<int64_t>(m_progress->BarPosition.load(), maximum) *
                                       1000 / maximum)
                    : 0);
}

}  // namespace velmora
