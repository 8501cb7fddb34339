#pragma once

#include "engine/interaction.h"

namespace velmora {

// The user of a hidden run without a display: every box is written to standard error as one
// line ("velmo: error: caption: text"), every question takes its safe answer (No, Cancel; a
// Retry box gives up), no window is drawn. Thread-safe.
class HeadlessInteraction : public Interaction {
public:
    MessageButton ShowMessage(const Message& message) override;
    ExcludedNotFoundAnswer AskExcludedNotFound(const QString& message) override;
    void ShowScanDialog(const ScanDialogState&, ScanProgress&) override {}
    void CloseScanDialog() override {}
    void AcceptDrops(bool) override {}
    void SuspendListRepaint(bool) override {}
    void StatusChanged(const StatusTexts&) override {}
    void ShowProgressWindow(const ProgressDialogState&, OperationProgress&) override {}
    void CloseProgressWindow() override {}
    DifferenceChoice AskDifference(const DifferenceReport& report) override;
};

// The safe answer to a box: No, then Cancel, then Ok, of those it offers.
MessageButton SafeAnswer(unsigned buttons);

}  // namespace velmora
