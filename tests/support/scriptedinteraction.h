#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/interaction.h"

namespace velmora::test {

// Answers from a script and records everything it was shown, for assertions on the exact
// captions and texts. A message box without a scripted answer gets its first offered button
// among Ok, Cancel, No (the safe one) and is recorded all the same. Thread-safe.
class ScriptedInteraction : public Interaction {
public:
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

    std::deque<MessageButton> answers;
    std::deque<ExcludedNotFoundAnswer> excludedAnswers;
    std::deque<DifferenceChoice> differenceAnswers;  // Continue when empty
    // Runs on every scan dialog change (with the dialog's state), e.g. to press Cancel.
    std::function<void(const ScanDialogState&)> onDialog;
    // Runs on every progress window change, e.g. to press Pause or Cancel.
    std::function<void(const ProgressDialogState&, OperationProgress&)> onProgress;

    std::vector<Message> messages;
    std::vector<QString> excludedMessages;
    std::vector<ScanDialogState> dialogStates;
    std::vector<StatusTexts> statuses;
    int dialogsClosed = 0;
    std::vector<ProgressDialogState> progressStates;
    int progressClosed = 0;
    std::vector<DifferenceReport> differences;
    bool dropsAccepted = true;
    bool listSuspended = false;
    int listSuspensions = 0;

private:
    std::mutex m_mutex;
};

}  // namespace velmora::test
