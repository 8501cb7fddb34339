/*
 * Stands in for the user. Each call is recorded in a public list under one mutex. Calls that need
 * an answer take the front of their own queue, or a fixed default when the queue is empty. The
 * scan dialog and progress calls copy their hook under the lock and run it after releasing it, so
 * a hook may call back into this object without blocking on the same non-recursive mutex.
 */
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
    // With no scripted answer, the first of Ok, Cancel, No that the message offers is returned: a
    // box with Yes and No gets No, and one offering none of the three gets NoButton.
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
        // An empty queue gives a value-initialized answer.
        return {};
    }
    const ExcludedNotFoundAnswer answer = excludedAnswers.front();
    excludedAnswers.pop_front();
    return answer;
}

void ScriptedInteraction::ShowScanDialog(const ScanDialogState& state, ScanProgress&) {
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

void ScriptedInteraction::SuspendListRepaint(bool suspend) {
    const std::lock_guard lock(m_mutex);
    listSuspended = suspend;
    // Only calls that suspend are counted, so a suspend and resume pair adds one.
    listSuspensions += suspend ? 1 : 0;
}

void ScriptedInteraction::StatusChanged(const StatusTexts& status) {
    const std::lock_guard lock(m_mutex);
    statuses.push_back(status);
}

void ScriptedInteraction::ShowProgressWindow(const ProgressDialogState& state,
                                             OperationProgress& progress) {
    std::function<void(const ProgressDialogState&, OperationProgress&)> hook;
    {
        const std::lock_guard lock(m_mutex);
        progressStates.push_back(state);
        hook = onProgress;
    }
    if (hook) {
        hook(state, progress);
    }
}

void ScriptedInteraction::CloseProgressWindow() {
    const std::lock_guard lock(m_mutex);
    ++progressClosed;
}

DifferenceChoice ScriptedInteraction::AskDifference(const DifferenceReport& report) {
    const std::lock_guard lock(m_mutex);
    differences.push_back(report);
    if (differenceAnswers.empty()) {
        return DifferenceChoice::Continue;
    }
    const DifferenceChoice answer = differenceAnswers.front();
    differenceAnswers.pop_front();
    return answer;
}

}  // namespace velmora::test
