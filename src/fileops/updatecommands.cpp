/*
 * Copies items from the newer side to the other according to each row's result symbol, and copies
 * selected items out to a folder. The update handlers reach RunUpdate through GuardedUpdate.
 * RunUpdate brackets one or two UpdatePass calls with the primitives' command and the log's run,
 * then may rescan. The mirror handlers hold AutoScanSuspended across their delete and update steps
 * and rescan once at the end.
 */
#include "fileops/updatecommands.h"


#include "engine/pathlists.h"
#include "engine/pathtext.h"
#include "engine/rowpaths.h"

namespace velmora {

namespace {

void ShowCopy(OperationProgress& progress, const ItemLocation& source,
              const ItemLocation& destination) {
    const QString path = source.Full();
    progress.SetFile(FileName(path).toString());
    progress.SetFrom(ParentFolder(path));
    progress.SetTo(destination.Folder().Full());
}

}  // namespace

UpdateCommands::UpdateCommands(FileOperationContext& context, FilePrimitives& primitives,
                               DeleteCommands& deletion)
    : m_context(context), m_primitives(primitives), m_deletion(deletion) {}

void UpdateCommands::GuardedUpdate(bool allRows, bool bothWays) {
    if (!m_context.Driver.Scanning) {
        RunUpdate(allRows, bothWays);
    }
}

void UpdateCommands::RescanIfWanted() {
    // No rescan after a cancel, while the program quits, or when automatic scanning does not
    // apply.
    if (!m_context.OperationCancelled && m_context.AutoScan() && !m_context.Quit) {
        m_context.Driver.CompareClick(m_context.Job);
    }
}

void UpdateCommands::RunUpdate(bool allRows, bool bothWays) {
    ScanDriver& driver = m_context.Driver;
    if (driver.Results.PairCount == 0) {
        // Without scan results a compare runs first; if it still gives no pairs, nothing is
        // copied.
        driver.CompareClick(m_context.Job);
        if (driver.Results.PairCount == 0) {
            return;
        }
    }
    const ScanResults& results = driver.Results;
    // The job's texts are rebuilt from the roots the scan used, excluded ones included, before
    // anything is copied.
    m_context.Job.Source = JoinJobText(results.LastSourceList, results.ExcludedSourceList);
    m_context.Job.Target = JoinJobText(results.LastTargetList, results.ExcludedTargetList);
    // Reset so an earlier cancel does not stop this run; only a cancel during the first pass can
    // skip the second.
    m_context.OperationCancelled = false;
    m_context.Log.BeginRun();
    m_primitives.BeginCommand();
    // The source-newer pass runs first and is the only one that also copies rows whose sizes
    // differ.
    UpdatePass(allRows, ResultSymbol::SourceNewer, true);
    if (bothWays && !m_context.OperationCancelled) {
        UpdatePass(allRows, ResultSymbol::TargetNewer, false);
    }
    m_primitives.EndCommand();
    m_context.Log.EndRun();
    m_context.User.AcceptDrops(true);
    RescanIfWanted();
}

void UpdateCommands::UpdatePass(bool allRows, ResultSymbol direction, bool firstPass) {
    ScanResults& results = m_context.Results();
    const ProgramSettings& settings = m_context.Settings;
    int64_t count = 0;
    for (const TMyListItem& row : results.RowList) {
        count += (allRows || row.Selected) && row.Symbol == direction ? 1 : 0;
    }
    // A pass with no row of exactly this symbol ends here, before rows with differing sizes or
    // attributes are looked at.
    if (count == 0) {
        return;
    }
    OperationProgress& progress = m_context.Progress;
    progress.BarMax = count;
    progress.BarPosition = 0;
    progress.Percent = 0;
    m_context.OpenProgressWindow(QStringLiteral("Copying"), ProgressAnimation::CopyFiles, true);
    const Side from = direction == ResultSymbol::SourceNewer ? Side::Source : Side::Target;
    const Side to = direction == ResultSymbol::SourceNewer ? Side::Target : Side::Source;
    for (TMyListItem& row : results.RowList) {
        // Asked before every row, selected or not, so a stop ends the loop at once.
        if (!m_primitives.ReadyForNextItem()) {
            break;
        }
        if ((!allRows && !row.Selected) || row.Held) {
            continue;
        }
        const ResultSymbol symbol = row.Symbol;
        // Example, first pass with DifSizeNew on: a SizesDiffer row is copied from source to
        // target; with DifAttrNew on and CopyAttr off, an AttributesDiffer row is copied whole.
        const bool copied =
            symbol == direction ||
            (firstPass && settings.Comparison.DifSizeNew && symbol == ResultSymbol::SizesDiffer) ||
            (settings.Comparison.DifAttrNew && !settings.CopyAttr &&
             symbol == ResultSymbol::AttributesDiffer);
        // With CopyAttr on, such a row only gets its attributes, and only in the first pass.
        const bool attributesOnly = !copied && firstPass && settings.Comparison.DifAttrNew &&
                                    settings.CopyAttr && symbol == ResultSymbol::AttributesDiffer;
        if (copied) {
            const ItemLocation source = RowLocation(results, row, from);
            const ItemLocation destination = RowLocation(results, row, to);
            ShowCopy(progress, source, destination);
            const CopyItemResult result =
                m_primitives.CopyItem(source, destination, row.IsDirectoryRow(),
                                      RowScanned(row, from), RowScanned(row, to));
            // The row stays selected when the command was stopped during its copy, or when
            // automatic scanning is on.
            if (result != CopyItemResult::CommandStopped && !m_context.AutoScan()) {
                row.Selected = false;
            }
            // Counted whether the copy succeeded or failed; attribute-only rows do not advance the
            // bar.
            ++progress.BarPosition;
        } else if (attributesOnly) {
            m_primitives.CopyAttributes(RowLocation(results, row, from),
                                        RowLocation(results, row, to));
            if (!m_context.AutoScan()) {
                row.Selected = false;
            }
        }
    }
    m_context.User.CloseProgressWindow();
    m_context.User.AcceptDrops(true);
}

void UpdateCommands::MirrorClick() {
    m_context.AutoScanSuspended = true;
    for (TMyListItem& row : m_context.Results().RowList) {
        // The selection becomes exactly the target-only rows, whatever was selected before.
        row.Selected = !row.HasSource();
    }
    m_deletion.EraseTargetClick();
    // A Cancel while eliminating stops the whole mirror, not only its first step.
    if (!m_context.OperationCancelled) {
        UpdateAllClick();
    }
    m_context.AutoScanSuspended = false;
    RescanIfWanted();
}

void UpdateCommands::Mirrorselected1Click() {
    m_context.AutoScanSuspended = true;
    if (!m_context.Driver.Scanning) {
        m_deletion.RunDelete(false, false, true, true);
    }
    if (!m_context.OperationCancelled) {
        UpdateClick();
    }
    m_context.AutoScanSuspended = false;
    RescanIfWanted();
}

void UpdateCommands::SendTo(Side side, const QString& folder, bool holdFailedRows) {
    ScanResults& results = m_context.Results();
    const auto present = [side](const TMyListItem& row) {
        return side == Side::Source ? row.HasSource() : row.HasTarget();
    };
    int64_t count = 0;
    bool anySelected = false;
    // A selection whose rows all lack this side's item still opens the progress window, with a bar
    // maximum of 0.
    for (const TMyListItem& row : results.RowList) {
        anySelected = anySelected || row.Selected;
        count += row.Selected && present(row) ? 1 : 0;
    }
    if (!anySelected) {
        return;
    }
    OperationProgress& progress = m_context.Progress;
    progress.BarMax = count;
    progress.BarPosition = 0;
    m_context.OpenProgressWindow(QStringLiteral("Copying"), ProgressAnimation::CopyFiles, true);
    m_primitives.BeginCommand();
    bool stopped = false;
    for (TMyListItem& row : results.RowList) {
        if (!row.Selected || !present(row)) {
            continue;
        }
        // Once ReadyForNextItem has refused, it is not asked again: the remaining selected rows
        // are only held when holdFailedRows is set.
        stopped = stopped || !m_primitives.ReadyForNextItem();
        if (stopped) {
            // Not copied at all: as good as failed for a row whose old version must be kept.
            row.Held = row.Held || holdFailedRows;
            continue;
        }
        const ItemLocation source = RowLocation(results, row, side);
        // The pair's number is dropped: equally named folders of different pairs meet.
        const ItemLocation destination{folder, RowRelativePath(results, row)};
        ShowCopy(progress, source, destination);
        // The copy is what the scan saw; what was in the folder before may be replaced.
        const CopyItemResult result = m_primitives.CopyItem(
            source, destination, row.IsDirectoryRow(), RowScanned(row, side), ScannedItem{});
        // Every result other than Done, a stop during the copy included, holds the row.
        if (result != CopyItemResult::Done && holdFailedRows) {
            row.Held = true;
        }
        ++progress.BarPosition;
    }
    m_primitives.EndCommand();
    m_context.User.CloseProgressWindow();
    m_context.User.AcceptDrops(true);
}

}  // namespace velmora
