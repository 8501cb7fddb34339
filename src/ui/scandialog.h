#pragma once

#include <QDialog>

#include "engine/interaction.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace velmora {

class BusyIndicator;

// TScanDlg: "Scanning" with the folder being read, the file just recorded, how many entries and
// folders the walk has found so far and, while rows are built, a progress bar. Live values come
// from ScanProgress on a timer; Cancel (also Enter and Esc) acts on it at once. Modal for its
// parent (the main window) while it shows, and it takes the focus back when the main window gets
// it. UI thread only.
class TScanDlg : public QDialog {
public:
    explicit TScanDlg(QWidget* parent);

    // The busy indicator is shown only when animations are on (UseAVI).
    void SetAnimations(bool on) { m_animations = on; }

    void Apply(const ScanDialogState& state, ScanProgress& progress);
    void Finish();

protected:
    void changeEvent(QEvent* event) override;  // takes the focus back from the main window
    void reject() override;                    // Esc

private:
    void Refresh();

    void Cancel();

    ScanProgress* m_progress = nullptr;
    QLabel* m_dirCaption;
    QLabel* m_curDir;
    QLabel* m_fileCaption;
    QLabel* m_curFile;
    QLabel* m_foundCaption;
    QLabel* m_foundCount;
    QProgressBar* m_progressList;
    BusyIndicator* m_animateScan;
    bool m_animations = true;
    QPushButton* m_cancel;
    QTimer* m_timer;
};

}  // namespace velmora
