#include "scriptedinteraction.h"

namespace velmora::test {

MessageButton ScriptedInteraction::ShowMessage(const Message& message) {
    const std::lock_guard lock(m_mutex);
    messages.push_back(message);
    if (!answers.empty()) {
        const MessageButton answer = answers.front();
        answers.pop_front();
        return answer;
    }
    for (const MessageButton safe : {ButtonOk, ButtonCancel, ButtonNo}) {
        if (message.buttons & safe) {
            return safe;
        }
    }
    return NoButton;
}

ExcludedNotFoundAnswer ScriptedInteraction::AskExcludedNotFound(const QString& message) {
    const std::lock_guard lock(m_mutex);
    excludedMessages.push_back(message);
    if (excludedAnswers.empty()) {
        return {};
    }
    const ExcludedNotFoundAnswer answer = excludedAnswers.front();
    excludedAnswers.pop_front();
    return answer;
}

void ScriptedInteraction::ShowScanDialog(const ScanDialogState& state, const ScanProgress&) {
    std::function<void(const ScanDialogState&)> hook;
    {
        const std::lock_guard lock(m_mutex);
        dialogStates.push_back(state);
        hook = onDialog;
    }
    if (hook) {
        hook(state);
    }
}

void ScriptedInteraction::CloseScanDialog() {
    const std::lock_guard lock(m_mutex);
    ++dialogsClosed;
}

void ScriptedInteraction::AcceptDrops(bool accept) {
    const std::lock_guard lock(m_mutex);
    dropsAccepted = accept;
}

void ScriptedInteraction::StatusChanged(const StatusTexts& status) {
    const std::lock_guard lock(m_mutex);
    statuses.push_back(status);
}

}  // namespace velmora::test
