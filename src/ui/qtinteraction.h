#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "engine/interaction.h"

class QWidget;

namespace velmora {

class ProgressDialog;

// A message box's text: the caption again as its first, bold line (window managers cut titles),
// then the message, HTML-escaped so that names show as typed ("<", "&", runs of spaces).
QString MessageBoxText(const QString& caption, const QString& message);

class TDiffForm;
class TScanDlg;

// The window's way of talking to the user: real Qt dialogs, always on the UI thread. A call
// from a worker thread is carried over to the UI thread and blocks that worker until the dialog
// has been answered (or updated); the UI thread itself never waits for a worker.
class QtInteraction : public QObject, public Interaction {
    Q_OBJECT

public:
    explicit QtInteraction(QWidget* owner);
    ~QtInteraction() override;

    MessageButton ShowMessage(const Message& message) override;
    ExcludedNotFoundAnswer AskExcludedNotFound(const QString& message) override;
    void ShowScanDialog(const ScanDialogState& state, ScanProgress& progress) override;
    void CloseScanDialog() override;
    void AcceptDrops(bool accept) override;
    void SuspendListRepaint(bool suspend) override;
    void StatusChanged(const StatusTexts& status) override;
    void ShowProgressWindow(const ProgressDialogState& state, OperationProgress& progress) override;
    void CloseProgressWindow() override;
    DifferenceChoice AskDifference(const DifferenceReport& report) override;

    // Busy indicators in the scanning and progress windows (the UseAVI setting).
    void SetAnimations(bool on);
    // The difference dialog's Details button: shown while `offered` says so, runs `show`.
    void SetDetails(std::function<bool()> offered,
                    std::function<void(const QString& source, const QString& target)> show);

signals:
    // On the UI thread, while the worker that caused them waits.
    void StatusShown(const StatusTexts& status);
    void DropsAccepted(bool accept);
    // The list must stop reading the rows (true) until they have been rebuilt (false).
    void ListRepaintSuspended(bool suspend);

private:
    void OnUiThread(const std::function<void()>& work);

    QPointer<QWidget> m_owner;
    TScanDlg* m_scanDialog;
    ProgressDialog* m_progressDialog;
    TDiffForm* m_diffForm;
};

}  // namespace velmora
