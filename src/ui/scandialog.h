#pragma once

#include <QDialog>
#include <atomic>

#include "engine/interaction.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace velmora {

// TScanDlg: "Scanning" with the folder being read, the file just recorded and, while rows are
// built, a progress bar. Cancel (also Enter and Esc) raises the scan's stop flag at once; the
// live values are read from ScanProgress on a timer. UI thread only.
class TScanDlg : public QDialog {
public:
    explicit TScanDlg(QWidget* parent);

    // The flag Cancel raises: the scan driver's CancelRequested.
    void SetCancelTarget(std::atomic<bool>* cancelRequested) {
        m_cancelRequested = cancelRequested;
    }
    // The busy indicator is shown only when animations are on (UseAVI).
    void SetAnimations(bool on) { m_animations = on; }

    void Apply(const ScanDialogState& state, const ScanProgress& progress);
    void Finish();

protected:
    void reject() override;  // Esc

private:
    void Refresh();

    void Cancel();

    std::atomic<bool>* m_cancelRequested = nullptr;
    const ScanProgress* m_progress = nullptr;
    QLabel* m_dirCaption;
    QLabel* m_curDir;
    QLabel* m_fileCaption;
    QLabel* m_curFile;
    QProgressBar* m_progressList;
    QProgressBar* m_animateScan;
    bool m_animations = true;
    QPushButton* m_cancel;
    QTimer* m_timer;
};

}  // namespace velmora
