/*
 * Answers each dialog of the Interaction interface without showing anything, so code that asks the
 * user can run with no one there.
 */
#include "silentinteraction.h"

namespace velmora::fuzz {

MessageButton SilentInteraction::ShowMessage(const Message& message) {
    ++messages;
    // Cancel comes first, then No, then OK: a box offering both OK and Cancel gets Cancel. A box
    // offering none of the three still gets OK.
    for (const MessageButton safe : {ButtonCancel, ButtonNo, ButtonOk}) {
        if ((message.buttons & safe) != 0) {
            return safe;
        }
    }
    return ButtonOk;
}

ExcludedNotFoundAnswer SilentInteraction::AskExcludedNotFound(const QString&) {
    return {};
}

void SilentInteraction::ShowScanDialog(const ScanDialogState&, ScanProgress&) {}
void SilentInteraction::CloseScanDialog() {}
void SilentInteraction::AcceptDrops(bool) {}
void SilentInteraction::SuspendListRepaint(bool) {}
void SilentInteraction::StatusChanged(const StatusTexts&) {}
void SilentInteraction::ShowProgressWindow(const ProgressDialogState&, OperationProgress&) {}
void SilentInteraction::CloseProgressWindow() {}

DifferenceChoice SilentInteraction::AskDifference(const DifferenceReport&) {
    return DifferenceChoice::Cancel;
}

}  // namespace velmora::fuzz
