/*
 * Stands in for the program's window during benchmarks: message boxes and questions get a fixed
 * answer at once, and their text goes to standard error. Scan dialog captions double as stage
 * markers: the first time each caption appears is stored in `stages`, and the last close of the
 * scan dialog is stored in `closed`. A caller reads these after the scan to time each stage.
 */
#pragma once

#include <chrono>
#include <cstdio>
#include <map>

#include "engine/interaction.h"

// For benchmarks: answers every question with its safe answer, reports messages on standard
// error, and notes when a scan moves from one stage to the next.
class BenchInteraction : public velmora::Interaction {
public:
    using Clock = std::chrono::steady_clock;

    velmora::MessageButton ShowMessage(const velmora::Message& message) override {
        std::fprintf(stderr, "%s: %s\n", qPrintable(message.caption), qPrintable(message.text));
        // A message offering No gets No; any other message gets Cancel.
        return (message.buttons & velmora::ButtonNo) ? velmora::ButtonNo : velmora::ButtonCancel;
    }
    velmora::ExcludedNotFoundAnswer AskExcludedNotFound(const QString& message) override {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        return {};
    }
    void ShowScanDialog(const velmora::ScanDialogState& state, velmora::ScanProgress&) override {
        // Only a caption's first appearance is kept, so a later update of the same stage does not
        // move its start.
        if (!stages.count(state.caption)) {
            stages[state.caption] = Clock::now();
        }
    }
    // Overwritten on every close, so it holds the last close.
    void CloseScanDialog() override { closed = Clock::now(); }
    void AcceptDrops(bool) override {}
    void SuspendListRepaint(bool) override {}
    void StatusChanged(const velmora::StatusTexts&) override {}
    void ShowProgressWindow(const velmora::ProgressDialogState&,
                            velmora::OperationProgress&) override {}
    void CloseProgressWindow() override {}
    velmora::DifferenceChoice AskDifference(const velmora::DifferenceReport& report) override {
        // Counted so a benchmark can check that no difference was reported.
        ++differences;
        std::fprintf(stderr, "difference: %s\n", qPrintable(report.text));
        return velmora::DifferenceChoice::Continue;
    }

    std::map<QString, Clock::time_point> stages;
    Clock::time_point closed;
    int differences = 0;
};
