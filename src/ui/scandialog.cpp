#include "ui/scandialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "ui/labelpath.h"

namespace velmora {

namespace {

constexpr int kRefreshMs = 100;
constexpr int kPathWidth = 360;

}  // namespace

TScanDlg::TScanDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_dirCaption(new QLabel(QStringLiteral("Directory:"), this)),
      m_curDir(new QLabel(this)),
      m_fileCaption(new QLabel(QStringLiteral("File:"), this)),
      m_curFile(new QLabel(this)),
      m_progressList(new QProgressBar(this)),
      m_animateScan(new QProgressBar(this)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"), this)),
      m_timer(new QTimer(this)) {
    setObjectName(QStringLiteral("TScanDlg"));
    setWindowTitle(QStringLiteral("Scanning"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_dirCaption, 0, 0);
    layout->addWidget(m_curDir, 0, 1);
    layout->addWidget(m_fileCaption, 1, 0);
    layout->addWidget(m_curFile, 1, 1);
    layout->addWidget(m_progressList, 2, 0, 1, 2);
    layout->addWidget(m_animateScan, 4, 0, 1, 2);
    m_animateScan->setObjectName(QStringLiteral("AnimateScan"));
    m_animateScan->setRange(0, 0);  // a running bar without a position: busy
    m_animateScan->setTextVisible(false);
    layout->addWidget(m_cancel, 3, 0, 1, 2, Qt::AlignCenter);
    m_curDir->setMinimumWidth(kPathWidth);
    m_cancel->setObjectName(QStringLiteral("CancelBut"));
    m_cancel->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, [this] { Cancel(); });
    connect(m_timer, &QTimer::timeout, this, [this] { Refresh(); });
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
    for (QWidget* label :
         {static_cast<QWidget*>(m_dirCaption), static_cast<QWidget*>(m_curDir),
          static_cast<QWidget*>(m_fileCaption), static_cast<QWidget*>(m_curFile)}) {
        label->setVisible(state.labelsVisible);
    }
    m_progressList->setVisible(state.progressVisible);
    m_animateScan->setVisible(state.animationVisible && m_animations);
    m_cancel->setEnabled(state.cancelEnabled);
    Refresh();
    if (!isVisible()) {
        show();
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
    m_curDir->setText(PathForLabel(m_curDir, m_progress->CurDir()));
    m_curFile->setText(m_progress->CurFile());
    const int64_t maximum = m_progress->ProgressMax.load();
    // The bar counts in thousandths so that millions of entries fit its int range.
    m_progressList->setRange(0, 1000);
    m_progressList->setValue(
        maximum > 0 ? static_cast<int>(m_progress->ProgressPosition.load() * 1000 / maximum) : 0);
}

}  // namespace velmora
