#pragma once

#include <QDialog>

#include "engine/interaction.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace velmora {

class BusyIndicator;

// The progress windows of file operations: TProgress (copy and delete: file, from, to, bar,
// the per-file gauge, Pause and Cancel) and TFileOpDlg (content comparison: source, target, bar,
// Cancel), chosen by the state's window kind. One busy indicator (the animation, when UseAVI
// is on); From and To are shortened together so that they still differ, whole in tooltips. Live
// values come from OperationProgress on a timer; the buttons act on it at once. UI thread only.
class ProgressDialog : public QDialog {
public:
    explicit ProgressDialog(QWidget* parent);

    void Apply(const ProgressDialogState& state, OperationProgress& progress);
    void Finish();
    // The busy indicator is shown only when animations are on (UseAVI).
    void SetAnimations(bool on) { m_animations = on; }

protected:
    void reject() override;  // Esc: Cancel

private:
    void Refresh();

    OperationProgress* m_progress = nullptr;
    ProgressWindow m_window = ProgressWindow::CopyDelete;
    QLabel* m_file;
    QLabel* m_labelFrom;
    QLabel* m_from;
    QLabel* m_labelTo;
    QLabel* m_to;
    QProgressBar* m_gauge;
    QProgressBar* m_bar;
    BusyIndicator* m_animation;
    bool m_animations = true;
    QPushButton* m_pause;
    QPushButton* m_cancel;
    QTimer* m_timer;
};

}  // namespace velmora
