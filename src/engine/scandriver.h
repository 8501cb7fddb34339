#pragma once

#include <QString>
#include <atomic>
#include <map>
#include <string>

#include "engine/comparejob.h"
#include "engine/comparisonoptions.h"
#include "engine/interaction.h"
#include "engine/scanresults.h"
#include "engine/sorting.h"
#include "platform/remote/sideroot.h"

namespace velmora {

// The Scan and Refresh commands: validate the job, walk every pair, build, sort and publish
// the rows. Both run on a worker thread while the scanning dialog reads `Progress` and cancels
// through it (`Progress.Cancel()` raises `CancelRequested`); the user is reached only through
// the Interaction. While `Scanning` is set the caller must neither edit the job nor read
// `Results`.
class ScanDriver {
public:
    explicit ScanDriver(Interaction& interaction);

    // Scan. Reads the job's texts, writes back the normalised Source and Target (and "*" for an
    // empty filter). A failed or cancelled scan leaves `Results` as they were, its maps included,
    // so a later Refresh rebuilds the previous result and never shows a half-walked side.
    void CompareClick(CompareJob& job);
    // Refresh: the rows again from the last scan's maps, with the job's current include boxes
    // and the current settings, without reading the disks. Nothing happens before a first scan.
    void CompareAgain(const CompareJob& job);

    // Settings in force; read when a scan or refresh starts.
    ComparisonOptions Options;
    SortState SortOrder;
    QString SymbolOrder = SetSymbolOrder(QStringLiteral("><?-!="));

    ScanResults Results;
    std::atomic<bool> Scanning{false};
    // Whether the last Scan completed (it was not refused, cancelled or failed).
    bool LastScanCompleted = false;
    std::atomic<bool> CancelRequested{false};
    ScanProgress Progress{CancelRequested};

    // The main window's DirSource and DirTarget labels: the roots after a one-pair scan.
    QString DirSourceLabel;
    QString DirTargetLabel;
    StatusTexts Status;

    // Scans that completed since the driver was made: whoever started a command sees from it
    // whether the job's texts go to the histories.
    int CompletedScans = 0;

    // Swap: the two sides change places in the results and the labels; the rows show the other
    // way round, files are not touched.
    void SwapSides();
    // The status line's summary of the rows as they are now.
    void PublishSummary();

private:
    bool ValidateJob(ParsedJob& parsed, const ComparisonOptions& options);
    bool CheckRoot(const QString& root, bool isTarget, const ComparisonOptions& options);
    bool CheckRemoteRoot(const QString& root, const remote::SideRoot& side, const QString& notFound,
                         const ComparisonOptions& options);
    // The warning that a root is missing; true when the user scans on without it.
    bool AskContinueWithout(const QString& root, const QString& caption);
    bool CheckExcluded(QStringList& list, const QString& message, const ComparisonOptions& options);
    // The common row-building steps; the caller has suspended the list's reading of the rows,
    // and the rows are given back to it, sorted, before this returns.
    void BuildRows(const CompareJob& job, const ComparisonOptions& options,
                   ScanDialogState& dialog);
    void GenerateRows(const RowRules& rules);
    void SetListHint(const QString& text);
    void WarnUnreadable();

    Interaction& m_interaction;
    // The roots "of another machine" whose agent runs on this one, with their paths here: found
    // while the job is validated.
    std::map<QString, std::string> m_remoteRootsHere;
};

}  // namespace velmora
