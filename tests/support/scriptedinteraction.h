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
    void ShowScanDialog(const ScanDialogState& state, const ScanProgress& progress) override;
    void CloseScanDialog() override;
    void AcceptDrops(bool accept) override;
    void StatusChanged(const StatusTexts& status) override;

    std::deque<MessageButton> answers;
    std::deque<ExcludedNotFoundAnswer> excludedAnswers;
    // Runs on every scan dialog change (with the dialog's state), e.g. to press Cancel.
    std::function<void(const ScanDialogState&)> onDialog;

    std::vector<Message> messages;
    std::vector<QString> excludedMessages;
    std::vector<ScanDialogState> dialogStates;
    std::vector<StatusTexts> statuses;
    int dialogsClosed = 0;
    bool dropsAccepted = true;

private:
    std::mutex m_mutex;
};

}  // namespace velmora::test
