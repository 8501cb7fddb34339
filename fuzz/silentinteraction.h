#pragma once

#include "engine/interaction.h"

namespace velmora::fuzz {

// Gives every box its safe answer (Cancel, No or OK) and counts them; shows nothing.
class SilentInteraction : public Interaction {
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

    int messages = 0;
};

}  // namespace velmora::fuzz
