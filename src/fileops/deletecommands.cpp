/*
 * Carries out the delete commands over the selected rows of the scan results. It first counts the
 * items to go and asks once when that count reaches the MinDele setting. It then deletes files row
 * by row through FilePrimitives, collecting folder rows on the way, and afterwards removes the
 * collected folders deepest first. Before each item, ReadyForNextItem checks OperationCancelled,
 * which the progress window's Cancel sets. An uncancelled run with automatic scanning on ends by
 * starting a fresh comparison.
 */
#include "fileops/deletecommands.h"

#include <algorithm>

#include "engine/pathtext.h"
#include "engine/rowpaths.h"
#include "engine/unicodestringi.h"

namespace velmora {

DeleteCommands::DeleteCommands(FileOperationContext& context, FilePrimitives& primitives)
    : m_context(context), m_primitives(primitives) {}

// A press during a scan is dropped, with no question and no progress window.
void DeleteCommands::Guarded(bool recycle, bool sourceSide, bool targetSide) {
    if (!m_context.Driver.Scanning) {
        RunDelete(recycle, sourceSide, targetSide);
    }
}

void DeleteCommands::RunDelete(bool recycle, bool sourceSide, bool targetSide, bool targetOnly) {
    ScanResults& results = m_context.Results();
    const ProgramSettings& settings = m_context.Settings;
    // With targetOnly, a row that has both items keeps its target; only a row whose source is
    // missing gives up its target item.
    const auto wantsTarget = [&](const TMyListItem& row) {
        return targetSide && row.HasTarget() && (!targetOnly || !row.HasSource());
    };
    // `selected` counts rows and `count` counts items: a selected row with both items under Delete
    // gives 1 and 2.
    int selected = 0;
    int count = 0;
    QString lastItem;  // the full path of the last item counted: the item when there is one
    for (const TMyListItem& row : results.RowList) {
        if (row.Selected) {
            ++selected;
            if (sourceSide && row.HasSource()) {
                ++count;
                lastItem = RowLocation(results, row, Side::Source).Full();
            }
            if (wantsTarget(row)) {
                ++count;
                lastItem = RowLocation(results, row, Side::Target).Full();
            }
        }
    }
    // With no selected rows nothing opens, not even the question.
    if (selected == 0) {
        return;
    }
    // Example: with MinDele 5, four items are deleted without asking and five bring the question.
    // The direct way (UseAPI) asks only when ShowScr is on.
    if (settings.MinDele != 0 && count >= settings.MinDele &&
        (!settings.UseAPI || settings.ShowScr)) {
        Message question;
        question.caption = QStringLiteral("Velmora");
        question.text = QStringLiteral("OK to delete %1 item(s)?").arg(count);
        if (count == 1) {
            // The question stays the first line; a single item is named below it.
            question.text += u'\n' + lastItem;
        }
        question.icon = MessageIcon::Question;
        question.buttons = ButtonYes | ButtonNo;
        // Any answer other than Yes stops the whole command, and every counted item is added to
        // the unconfirmed deletions.
        if (m_context.User.ShowMessage(question) != ButtonYes) {
            m_context.UnconfirmedDeletions += count;
            return;
        }
    }

    OperationProgress& progress = m_context.Progress;
    progress.BarMax = selected;
    progress.BarPosition = 0;
    // Cleared before the window shows, so that a Cancel pressed at once is not lost.
    m_context.OperationCancelled = false;
    const ProgressAnimation animation =
        recycle ? ProgressAnimation::RecycleFile : ProgressAnimation::DeleteFile;
    m_context.OpenProgressWindow(QStringLiteral("Deleting files"), animation, false);
    m_context.Log.BeginRun();

    // Folder rows are only collected here, so the files they contain, held by other rows, are gone
    // before any folder is removed.
    struct Directory {
        QString path;
        ItemLocation location;
        ScannedItem scanned;
        bool isTarget;
    };
    std::vector<Directory> directories;
    // When the other side had no item at scan time but one exists now, the row no longer shows
    // what is on disk. CounterpartAppeared then reports a failure, and the item is passed over
    // while the bar still advances.
    const auto deleteItem = [&](TMyListItem& row, Side side) {
        const ItemLocation location = RowLocation(results, row, side);
        const QString path = location.Full();
        const Side other = side == Side::Source ? Side::Target : Side::Source;
        const bool hadOther = other == Side::Source ? row.HasSource() : row.HasTarget();
        if (!hadOther && m_primitives.CounterpartAppeared(location, row.IsDirectoryRow(),
                                                          RowLocation(results, row, other))) {
            ++progress.BarPosition;
            return;
        }
        // A collected folder does not advance the bar here; that happens in the folder phase.
        if (row.IsDirectoryRow()) {
            directories.push_back({path, location, RowScanned(row, side), side == Side::Target});
            return;
        }
        progress.SetFile(FileName(path).toString());
        progress.SetFrom(ParentFolder(path));
        m_primitives.DeleteFileItem(recycle, location, RowScanned(row, side));
        // The row is deselected once its file is handled, whether or not the deletion worked. With
        // automatic rescan the selection is left alone.
        if (!m_context.AutoScan()) {
            row.Selected = false;
        }
        ++progress.BarPosition;
    };
    for (TMyListItem& row : results.RowList) {
        // False on Cancel, and waits here while the window is paused.
        if (!m_primitives.ReadyForNextItem()) {
            break;
        }
        // A held row keeps both its items (its archive or backup copy failed).
        if (!row.Selected || row.Held) {
            continue;
        }
        // The row's flags are read before its first item goes (deleting may deselect it).
        const bool source = sourceSide && row.HasSource();
        const bool target = wantsTarget(row);
        if (source) {
            deleteItem(row, Side::Source);
        }
        if (target) {
            deleteItem(row, Side::Target);
        }
    }

    // A cancelled file phase skips every folder, so no folder goes whose contents may still be
    // there.
    if (!directories.empty() && !m_context.OperationCancelled) {
        // Sorted, a folder comes before everything inside it; taken from the end, the deepest
        // go first. The same folder twice (identical text) is deleted once.
        const UnicodeStringI& collation = UnicodeStringI::Instance();
        std::sort(directories.begin(), directories.end(),
                  [&](const Directory& a, const Directory& b) {
                      // Ties under the collation are broken by exact text. This keeps the order
                      // strict and puts only identical texts side by side for the unique step.
                      const int order = collation.Compare(a.path, b.path);
                      return order != 0 ? order < 0 : a.path < b.path;
                  });
        directories.erase(
            std::unique(directories.begin(), directories.end(),
                        [](const Directory& a, const Directory& b) { return a.path == b.path; }),
            directories.end());
        // The second window keeps BarPosition from the file phase and does not reset it.
        m_context.OpenProgressWindow(QStringLiteral("Deleting directories"), animation, false);
        for (auto it = directories.rbegin(); it != directories.rend(); ++it) {
            if (!m_primitives.ReadyForNextItem()) {
                break;
            }
            progress.SetFile(FileName(it->path).toString());
            progress.SetFrom(ParentFolder(it->path));
            // WarnDirs makes FilePrimitives ask before each folder.
            m_primitives.DeleteDirItem(recycle, it->location, settings.WarnDirs, it->scanned,
                                       it->isTarget);
            ++progress.BarPosition;
        }
    }
    // OpenProgressWindow turned drops off; they come back here however the run ended.
    m_context.Log.EndRun();
    m_context.User.CloseProgressWindow();
    m_context.User.AcceptDrops(true);
    // No rescan after a cancel or when the program is about to quit.
    if (!m_context.OperationCancelled && m_context.AutoScan() && !m_context.Quit) {
        m_context.Driver.CompareClick(m_context.Job);
    }
}

}  // namespace velmora
