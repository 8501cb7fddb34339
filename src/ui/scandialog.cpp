#include "ui/scandialog.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "ui/busyindicator.h"
#include "ui/labelpath.h"

namespace velmora {

namespace {

constexpr int kRefreshMs = 100;
constexpr int kPathWidth = 360;

// "12,345 entries in 678 folders", grouped as the user's locale groups digits.
QString FoundText(int64_t entries, int64_t folders) {
    const QLocale locale;
    return (entries == 1 ? QStringLiteral("%1 entry") : QStringLiteral("%1 entries"))
               .arg(locale.toString(entries)) +
           (folders == 1 ? QStringLiteral(" in %1 folder") : QStringLiteral(" in %1 folders"))
               .arg(locale.toString(folders));
}

}  // namespace

TScanDlg::TScanDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_dirCaption(new QLabel(QStringLiteral("Directory:"), this)),
      m_curDir(new QLabel(this)),
      m_fileCaption(new QLabel(QStringLiteral("File:"), this)),
      m_curFile(new QLabel(this)),
      m_foundCaption(new QLabel(QStringLiteral("Found:"), this)),
      m_foundCount(new QLabel(this)),
      m_progressList(new QProgressBar(this)),
      m_animateScan(new BusyIndicator(this)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"), this)),
      m_timer(new QTimer(this)) {
    setObjectName(QStringLiteral("TScanDlg"));
    setWindowTitle(QStringLiteral("Scanning"));
    // Modal for the main window while it shows (not blocking the scan's thread): the old rows
    // cannot be clicked and the window manager keeps it in front of its parent.
    setWindowModality(Qt::WindowModal);
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_dirCaption, 0, 0);
    layout->addWidget(m_curDir, 0, 1);
    layout->addWidget(m_fileCaption, 1, 0);
    layout->addWidget(m_curFile, 1, 1);
    layout->addWidget(m_foundCaption, 2, 0);
    layout->addWidget(m_foundCount, 2, 1);
    layout->addWidget(m_progressList, 3, 0, 1, 3);
    // The one busy indicator, beside the folder, the file and the counters; the bar counts rows.
    layout->addWidget(m_animateScan, 0, 2, 3, 1, Qt::AlignCenter);
    m_dirCaption->setObjectName(QStringLiteral("DirCaption"));
    m_curDir->setObjectName(QStringLiteral("CurDir"));
    m_fileCaption->setObjectName(QStringLiteral("FileCaption"));
    m_curFile->setObjectName(QStringLiteral("CurFile"));
    m_foundCaption->setObjectName(QStringLiteral("FoundCaption"));
    m_foundCount->setObjectName(QStringLiteral("FoundCount"));
    m_animateScan->setObjectName(QStringLiteral("AnimateScan"));
    m_progressList->setObjectName(QStringLiteral("ProgressList"));
    layout->addWidget(m_cancel, 4, 0, 1, 3, Qt::AlignCenter);
    m_curDir->setMinimumWidth(kPathWidth);
    m_cancel->setObjectName(QStringLiteral("CancelBut"));
    m_cancel->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, [this] { Cancel(); });
    connect(m_timer, &QTimer::timeout, this, [this] { Refresh(); });
}

void TScanDlg::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // On losing the focus to the main window while visible, take it back at once, so that Esc
    // always reaches Cancel. A box the scan shows over this dialog keeps its focus, and so does
    // another program.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow()) {
        QTimer::singleShot(0, this, [this] {
            const QWidget* active = QApplication::activeWindow();
            const QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
            if (isVisible() && owner != nullptr && active == owner) {
                raise();
                activateWindow();
            }
        });
    }
}

void TScanDlg::reject() {
    Cancel();
}

void TScanDlg::Cancel() {
    if (m_progress != nullptr) {
        m_progress->Cancel();
    }
}

void TScanDlg::Apply(const ScanDialogState& state, ScanProgress& progress) {
    m_progress = &progress;
    setWindowTitle(state.caption.isEmpty() ? QStringLiteral("Scanning") : state.caption);
    for (QLabel* label :
         {m_dirCaption, m_curDir, m_fileCaption, m_curFile, m_foundCaption, m_foundCount}) {
        label->setVisible(state.labelsVisible);
    }
    m_progressList->setVisible(state.progressVisible);
    m_animateScan->setVisible(state.animationVisible && m_animations);
    m_cancel->setEnabled(state.cancelEnabled);
    Refresh();
    if (!isVisible()) {
        show();
        raise();
        activateWindow();
        m_timer->start(kRefreshMs);
    }
}

void TScanDlg::Finish() {
    m_timer->stop();
    m_progress = nullptr;
    hide();
}

void TScanDlg::Refresh() {
    if (m_progress == nullptr) {
        return;
    }
    const QString folder = m_progress->CurDir();
    m_curDir->setText(PathForLabel(m_curDir, folder));
    m_curDir->setToolTip(folder);
    m_curFile->setText(m_progress->CurFile());
    m_foundCount->setText(FoundText(m_progress->EntriesFound.load(std::memory_order_relaxed),
                                    m_progress->FoldersRead.load(std::memory_order_relaxed)));
    const int64_t maximum = m_progress->ProgressMax.load();
    // The bar counts in thousandths so that millions of entries fit its int range.
    m_progressList->setRange(0, 1000);
    m_progressList->setValue(
        maximum > 0 ? static_cast<int>(m_progress->ProgressPosition.load() * 1000 / maximum) : 0);
}

}  // namespace velmora
