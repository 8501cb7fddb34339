/*
 * Carries out the single-item file work behind the copy and delete commands. That covers opening
 * folders through the side transport chosen from the settings, creating destination trees, copying
 * one file with scan checks and a read-only retry, deleting files and folder trees, and reporting
 * failures. A command calls BeginCommand first, which resets the per-command state and ties
 * interruption to OperationCancelled, then works through its items, and ends with EndCommand,
 * which applies the deferred folder permissions. Every failure raises FailureCount and adds a
 * text. A lost connection cancels the command. Direct (UseAPI) decides the logging and when
 * message boxes show.
 */
#include "fileops/fileprimitives.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "engine/pathlists.h"
#include "fileops/scancheck.h"
#include "platform/attributes.h"
#include "platform/copytemporary.h"
#include "platform/fileitems.h"
#include "platform/namecodec.h"

namespace velmora {

namespace {

const QString kLinkNotFolder = QStringLiteral("is a symbolic link, not a folder");
const QString kKeptNotice = QStringLiteral(
    ": kept; it holds items the comparison does not list or that changed since the scan");

std::string Bytes(const QString& path) {
    return EncodeName(path);
}

// Only a regular file counts; a read-only folder or link is never treated as read-only here.
bool IsReadOnlyFile(const ItemStatus& status) {
    return status.kind == ItemKind::File && (status.attributes & kAttrReadOnly) != 0;
}

// Clears the read-only bit: the owner may write again.
void ClearReadOnly(ItemFolder& folder, const std::string& name, const ItemStatus& status) {
    // Keeps the permission, setuid, setgid and sticky bits and adds owner write. Example: mode
    // 0100444 masks to 0444 and is written as 0644.
    folder.SetPermissionBits(name, (status.mode & 07777) | S_IWUSR);
}

// Counts slashes: "a/b/c" has depth 2 and a top-level name has depth 0.
int Depth(const QString& relative) {
    return static_cast<int>(relative.count(u'/'));
}

}  // namespace

FilePrimitives::FilePrimitives(FileOperationContext& context) : m_context(context) {}

bool FilePrimitives::Direct() const {
    return m_context.Settings.UseAPI;
}

// Each opening selects the transport from the current settings before it opens the folder.
FolderOpening FilePrimitives::OpenFolder(const ItemLocation& folder, bool create) {
    const ComparisonOptions& options = m_context.Settings.Comparison;
    m_sides.UseTransport({options.RemoteShell, options.RemoteAgent});
    return m_sides.OpenFolder(folder.Root, folder.Relative, create);
}

void FilePrimitives::BeginCommand() {
    // Kept so that NoteLostConnections can tell whether this command has counted any failure yet.
    m_failuresAtStart = m_context.FailureCount;
    m_folderModes.clear();
    m_leftTemporaries.clear();
    // A connection lost in an earlier command may work again.
    const ComparisonOptions& options = m_context.Settings.Comparison;
    m_sides.Reset({options.RemoteShell, options.RemoteAgent});
    CancelWith(m_context.OperationCancelled);
}

void FilePrimitives::CancelWith(const std::atomic<bool>& cancel) {
    // The check reads the atomic by reference, so the flag must outlive the sides' use of it. The
    // context's own flag lives as long as the context does.
    m_sides.SetInterruption([&cancel] { return cancel.load(); });
}

// Lists a folder's copy temporaries once per command, keyed by the folder's Key, and removes those
// that belong to `name`. Removed ones leave the cached list, so a later call for the same folder
// does not try them again.
void FilePrimitives::RemoveLeftTemporaries(ItemFolder& folder, const std::string& name) {
    const std::string key = folder.Key();
    auto found = m_leftTemporaries.find(key);
    if (found == m_leftTemporaries.end()) {
        found = m_leftTemporaries.emplace(key, folder.CopyTemporaries()).first;
    }
    // A temporary of another name, or one that is not a regular file, stays both on disk and in
    // the cache.
    std::erase_if(found->second, [&](const std::string& temporary) {
        // Only a file: an interrupted copy leaves a regular file (a link's copy is renamed at
        // once), and a link of that name is more likely the user's own.
        if (!IsCopyTemporaryOf(temporary, name) || folder.Stat(temporary).kind != ItemKind::File) {
            return false;
        }
        folder.RemoveFile(temporary);
        return true;
    });
}

void FilePrimitives::EndCommand() {
    // Deepest first: a folder that loses its write permission has nothing left to receive.
    std::stable_sort(m_folderModes.begin(), m_folderModes.end(),
                     [](const FolderMode& a, const FolderMode& b) {
                         return Depth(a.folder.Relative) > Depth(b.folder.Relative);
                     });
    for (const FolderMode& entry : m_folderModes) {
        const FolderOpening parent = OpenFolder(entry.folder.Folder(), false);
        const std::string name = Bytes(entry.folder.Name());
        // A folder that is gone or is no longer a directory keeps whatever mode it has.
        if (parent.IsOpen() && parent.folder->Stat(name).kind == ItemKind::Directory) {
            parent.folder->SetPermissionBits(name, entry.mode);
        }
    }
    m_folderModes.clear();
    // Runs after the modes are applied, so a connection lost while applying them is noted too.
    NoteLostConnections();
}

// Returns true when any connection was lost since the last call; the reasons are taken, so each
// one is reported once.
bool FilePrimitives::NoteLostConnections() {
    const QStringList lost = m_sides.TakeLostConnections();
    if (lost.isEmpty()) {
        return false;
    }
    // The items after a lost connection cannot be reached either: the command ends here, and
    // the run with it, as a failure even when no item was at work.
    m_context.OperationCancelled = true;
    // Makes the run count as failed at least once, even when nothing else failed in this command.
    if (m_context.FailureCount == m_failuresAtStart) {
        ++m_context.FailureCount;
    }
    for (const QString& reason : lost) {
        m_context.FailureTexts.append(reason);
        // The direct way without ShowScr records the reason but shows no box.
        if (Direct() && !m_context.Settings.ShowScr) {
            continue;
        }
        m_context.User.ShowMessage(ErrorBox(
            QStringLiteral("Connection lost"),
            reason + QStringLiteral("\nThe command stopped: what it had not done yet stays as it "
                                    "was.")));
    }
    return true;
}

void FilePrimitives::ReportFailure(const QString& boxTitle, const QString& path,
                                   const QString& reason) {
    ++m_context.FailureCount;
    const QString text = path + QStringLiteral(": ") + reason;
    m_context.FailureTexts.append(text);
    // The shell way always shows its error; the direct way only when asked to (ShowScr), so
    // that an unattended run never stops at a box.
    if (!Direct() || m_context.Settings.ShowScr) {
        m_context.User.ShowMessage(ErrorBox(boxTitle, text));
    }
    // A failure that came from a lost connection also stops the command.
    NoteLostConnections();
}

// Writes to the log only in the direct way with an open log. In log-all mode CopyItem already
// wrote the copy entry before trying, so only the error is added here.
void FilePrimitives::CopyFailed(const ItemLocation& source, const ItemLocation& destination,
                                const QString& path, const QString& reason) {
    OperationLog& log = m_context.Log;
    if (Direct() && log.LogOpen()) {
        // The entry goes before its error in both logging modes.
        if (!log.LogAll()) {
            log.LogCopy(source.Full(), destination.Folder().Full());
        }
        log.LogError(path + QStringLiteral(": ") + reason);
    }
    ReportFailure(QStringLiteral("Error copying a file"), path, reason);
}

// Same as CopyFailed for deletions: the delete entry is written only when log-all has not already
// written it.
void FilePrimitives::LogDeletion(const QString& path, const QString& failure) {
    OperationLog& log = m_context.Log;
    if (!Direct() || !log.LogOpen()) {
        return;
    }
    if (!log.LogAll()) {
        log.LogDelete(path);
    }
    log.LogError(failure);
}

void FilePrimitives::DeleteFailed(bool folder, const QString& path, const QString& reason) {
    LogDeletion(path, path + QStringLiteral(": ") + reason);
    ReportFailure(folder ? QStringLiteral("Error deleting a directory")
                         : QStringLiteral("Error deleting a file"),
                  path, reason);
}

// Returns the opening as it is. A link in the path gets no box here; the caller reports it. Any
// other failure is shown and counted here, and the callers then stop the whole command.
FolderOpening FilePrimitives::CreateDirTree(const ItemLocation& folder, const QString& forPath) {
    FolderOpening opened = OpenFolder(folder, true);
    if (opened.IsOpen() || opened.linkInPath) {
        return opened;
    }
    Message box;
    box.caption = QStringLiteral("Velmora error");
    // The reason follows the path, so that a missing medium, a full disk or a file in the way
    // can be told apart.
    box.text = QStringLiteral("Could not create\n") + folder.Full() + u'\n' + opened.failedPath +
               QStringLiteral(": ") + ErrorMessage(opened.error);
    box.icon = MessageIcon::Warning;
    box.buttons = ButtonOk;
    m_context.User.ShowMessage(box);
    ++m_context.FailureCount;
    m_context.FailureTexts.append(forPath + QStringLiteral(": could not create ") +
                                  opened.failedPath + QStringLiteral(": ") +
                                  ErrorMessage(opened.error));
    NoteLostConnections();
    return opened;
}

CopyResult FilePrimitives::CopyOnce(ItemFolder& fromFolder, const std::string& fromName,
                                    ItemFolder& toFolder, const std::string& toName,
                                    const CopyChecks& checks) {
    // A cancelled command fails every further copy with ECANCELED and touches nothing.
    if (m_context.OperationCancelled) {
        return {CopyFailure::System, ECANCELED};
    }
    // Where nothing may be, nothing read-only is.
    if (!checks.destinationAbsent && IsReadOnlyFile(toFolder.Stat(toName))) {
        return {CopyFailure::System, EACCES};
    }
    return CopyBetween(fromFolder, fromName, toFolder, toName, checks);
}

// Retries once, only for system failures other than ENOTCONN and only when DelRead is on, after
// clearing read-only on whatever is at the destination.
CopyResult FilePrimitives::CopyFileRetry(ItemFolder& fromFolder, const std::string& fromName,
                                         ItemFolder& toFolder, const std::string& toName,
                                         const CopyChecks& checks) {
    CopyResult result = CopyOnce(fromFolder, fromName, toFolder, toName, checks);
    if (result.failure == CopyFailure::System && result.error != ENOTCONN &&
        m_context.Settings.DelRead) {
        const ItemStatus status = toFolder.Stat(toName);
        if (status.kind != ItemKind::Missing) {
            ClearReadOnly(toFolder, toName, status);
        }
        result = CopyOnce(fromFolder, fromName, toFolder, toName, checks);
    }
    return result;
}

// The source must still be a directory matching the scan. Its mode is recorded and applied only at
// EndCommand, so the new folder stays writable while its contents are copied into it.
CopyItemResult FilePrimitives::CopyFolder(const ItemLocation& source,
                                          const ItemLocation& destination, ScannedItem sourceScan) {
    const FolderOpening sourceParent = OpenFolder(source.Folder(), false);
    const ItemStatus status =
        sourceParent.IsOpen() ? sourceParent.folder->Stat(Bytes(source.Name())) : ItemStatus{};
    if (status.kind != ItemKind::Directory ||
        (sourceScan.Known &&
         !StillAsScanned(status, sourceScan.Data, m_context.Results().ScanUtcOffset))) {
        CopyFailed(source, destination, source.Full(),
                   QStringLiteral("changed since the scan; not copied"));
        return CopyItemResult::Failed;
    }
    const FolderOpening made = CreateDirTree(destination, source.Full());
    if (made.linkInPath) {
        CopyFailed(source, destination, made.failedPath, kLinkNotFolder);
        return CopyItemResult::Failed;
    }
    // CreateDirTree has already shown and counted this failure; the command stops rather than
    // failing each later item the same way.
    if (!made.IsOpen()) {
        m_context.OperationCancelled = true;
        return CopyItemResult::CommandStopped;
    }
    m_folderModes.push_back({destination, status.mode});
    return CopyItemResult::Done;
}

CopyItemResult FilePrimitives::CopyItem(const ItemLocation& source, const ItemLocation& destination,
                                        bool folderRow, ScannedItem sourceScan,
                                        ScannedItem destinationScan) {
    if (folderRow) {
        return CopyFolder(source, destination, sourceScan);
    }
    const FolderOpening to = CreateDirTree(destination.Folder(), source.Full());
    if (to.linkInPath) {
        CopyFailed(source, destination, to.failedPath, kLinkNotFolder);
        return CopyItemResult::Failed;
    }
    if (!to.IsOpen()) {
        m_context.OperationCancelled = true;
        return CopyItemResult::CommandStopped;
    }
    OperationLog& log = m_context.Log;
    // In log-all mode the entry is written before the attempt, so a failed copy is logged too.
    if (Direct() && log.LogOpen() && log.LogAll()) {
        log.LogCopy(source.Full(), destination.Folder().Full());
    }
    const FolderOpening from = OpenFolder(source.Folder(), false);
    if (!from.IsOpen()) {
        CopyFailed(source, destination, from.failedPath,
                   from.linkInPath ? kLinkNotFolder : ErrorMessage(from.error));
        return CopyItemResult::Failed;
    }

    const int64_t utcOffset = m_context.Results().ScanUtcOffset;
    const bool showPercent = m_context.Settings.ShowPro && Direct();
    CopyChecks checks;
    checks.progress = [this, showPercent](int64_t copied, int64_t total) {
        if (showPercent) {
            // Example: 512 of 2048 bytes gives 25. A total of 0 is divided by 1 instead, which
            // gives 0.
            m_context.Progress.Percent =
                static_cast<int>(copied * 100 / std::max<int64_t>(total, 1));
        }
        // Returning false asks the copy to stop once Cancel is pressed.
        return !m_context.OperationCancelled.load();
    };
    if (sourceScan.Known) {
        checks.source = [&](const ItemStatus& now) {
            return StillAsScanned(now, sourceScan.Data, utcOffset);
        };
    }
    if (destinationScan.Known) {
        // Nothing there is nothing lost; whatever is there must be what the scan saw. A folder
        // is never replaced by a file: the rename refuses it with the system's reason.
        checks.destination = [&](const ItemStatus& now) {
            return now.kind == ItemKind::Missing || now.kind == ItemKind::Directory ||
                   StillAsScanned(now, destinationScan.Data, utcOffset);
        };
        // The scan saw no item there (Data is null), so CopyOnce skips its read-only look.
        checks.destinationAbsent = destinationScan.Data == nullptr;
    }
    const std::string fromName = Bytes(source.Name());
    const std::string toName = Bytes(destination.Name());
    // Leftovers of an earlier interrupted copy to the same name are removed before the new copy.
    RemoveLeftTemporaries(*to.folder, toName);
    const CopyResult result = CopyFileRetry(*from.folder, fromName, *to.folder, toName, checks);
    switch (result.failure) {
        case CopyFailure::None:
            break;
        case CopyFailure::System:
            // `atSource` decides whether the source or the destination path is named in the
            // report.
            CopyFailed(source, destination, result.atSource ? source.Full() : destination.Full(),
                       ErrorMessage(result.error));
            return CopyItemResult::Failed;
        case CopyFailure::SourceRefused:
            CopyFailed(source, destination, source.Full(),
                       QStringLiteral("changed since the scan; not copied"));
            return CopyItemResult::Failed;
        case CopyFailure::DestinationRefused:
            CopyFailed(source, destination, destination.Full(),
                       QStringLiteral("changed since the scan; not copied"));
            return CopyItemResult::Failed;
        case CopyFailure::ChangedWhileCopying:
            CopyFailed(source, destination, source.Full(),
                       QStringLiteral("changed while being copied"));
            return CopyItemResult::Failed;
    }
    if (Direct()) {
        ++log.CopiedCount;
    }
    // A copy from an optical disc must not stay read-only.
    if (m_context.Results().SourceOnCdRom) {
        const ItemStatus copied = to.folder->Stat(toName);
        if (copied.kind == ItemKind::File) {
            ClearReadOnly(*to.folder, toName, copied);
        }
    }
    return CopyItemResult::Done;
}

// Copies only the permission bits. It does nothing when either folder cannot be opened or the
// source item is gone.
void FilePrimitives::CopyAttributes(const ItemLocation& from, const ItemLocation& to) {
    const FolderOpening fromFolder = OpenFolder(from.Folder(), false);
    const FolderOpening toFolder = OpenFolder(to.Folder(), false);
    if (!fromFolder.IsOpen() || !toFolder.IsOpen()) {
        return;
    }
    const ItemStatus source = fromFolder.folder->Stat(Bytes(from.Name()));
    if (source.kind != ItemKind::Missing) {
        toFolder.folder->SetPermissionBits(Bytes(to.Name()), source.mode);
    }
}

int FilePrimitives::DeleteFileRetry(ItemFolder& folder, const std::string& name) {
    ItemStatus status = folder.Stat(name);
    // A read-only file is not attempted at first and counts as EACCES. Without DelRead it
    // therefore always fails.
    int error = IsReadOnlyFile(status) ? EACCES : folder.RemoveFile(name);
    // Returns 0 on success, otherwise the error of the last attempt.
    if (error != 0 && error != ENOTCONN && m_context.Settings.DelRead) {
        status = folder.Stat(name);
        if (status.kind != ItemKind::Missing) {
            ClearReadOnly(folder, name, status);
        }
        error = folder.RemoveFile(name);
    }
    return error;
}

// Fills `parent` and `status`. Returns true only when the item exists and, if the scan knew it,
// still matches the scan.
bool FilePrimitives::PrepareDeletion(const ItemLocation& item, bool folder, ScannedItem scanned,
                                     FolderOpening& parent, ItemStatus& status) {
    parent = OpenFolder(item.Folder(), false);
    if (!parent.IsOpen()) {
        if (parent.linkInPath) {
            DeleteFailed(folder, parent.failedPath, kLinkNotFolder);
        } else if (parent.error != ENOENT) {
            DeleteFailed(folder, parent.failedPath, ErrorMessage(parent.error));
        }
        return false;
    }
    int error = 0;
    status = parent.folder->Stat(Bytes(item.Name()), &error);
    // What another step already removed is passed over silently.
    if (status.kind == ItemKind::Missing) {
        if (error != ENOENT) {
            DeleteFailed(folder, item.Full(), ErrorMessage(error));
        }
        return false;
    }
    if (scanned.Known && !StillAsScanned(status, scanned.Data, m_context.Results().ScanUtcOffset)) {
        DeleteFailed(folder, item.Full(), QStringLiteral("changed since the scan; not deleted"));
        return false;
    }
    return true;
}

bool FilePrimitives::CounterpartAppeared(const ItemLocation& item, bool folder,
                                         const ItemLocation& counterpart) {
    const FolderOpening parent = OpenFolder(counterpart.Folder(), false);
    bool present = false;
    if (parent.IsOpen()) {
        int error = 0;
        // A Stat error other than ENOENT, for example EACCES, leaves it unknown, and that is
        // counted as present so nothing is deleted.
        present =
            parent.folder->Stat(Bytes(counterpart.Name()), &error).kind != ItemKind::Missing ||
            error != ENOENT;
    } else {
        // Only a missing folder on the way says for sure that nothing is there.
        present = parent.linkInPath || (parent.error != ENOENT && parent.error != ENOTDIR);
    }
    if (present) {
        DeleteFailed(folder, item.Full(), QStringLiteral("changed since the scan; not deleted"));
    }
    return present;
}

void FilePrimitives::DeleteFileItem(bool toTrash, const ItemLocation& item, ScannedItem scanned) {
    FolderOpening parent;
    ItemStatus status;
    // An item that has become a directory is passed over without a report.
    if (!PrepareDeletion(item, false, scanned, parent, status) ||
        status.kind == ItemKind::Directory) {
        return;
    }
    ItemFolder& folder = *parent.folder;
    const std::string name = Bytes(item.Name());
    const QString path = item.Full();
    int error = 0;
    // The direct way logs, retries a read-only file and counts the deletion. The shell way makes
    // one attempt, to the trash or permanent, with no retry.
    if (Direct()) {
        OperationLog& log = m_context.Log;
        if (log.LogOpen() && log.LogAll()) {
            log.LogDelete(path);
        }
        error = DeleteFileRetry(folder, name);
        if (error == 0) {
            ++log.DeletedCount;
        }
    } else {
        error = toTrash ? folder.MoveToTrash(name) : folder.RemoveFile(name);
    }
    if (error != 0) {
        DeleteFailed(false, path, ErrorMessage(error));
    }
}

void FilePrimitives::DeleteDirItem(bool toTrash, const ItemLocation& item, bool ask,
                                   ScannedItem scanned, bool isTarget) {
    const QString path = item.Full();
    if (item.Relative.isEmpty()) {
        // A root is never an item of the list; removing one would take the whole tree.
        DeleteFailed(true, path, QStringLiteral("is the root of the comparison; not deleted"));
        return;
    }
    FolderOpening parent;
    ItemStatus status;
    if (!PrepareDeletion(item, true, scanned, parent, status) ||
        status.kind != ItemKind::Directory) {
        return;
    }
    ItemFolder& folder = *parent.folder;
    const std::string name = Bytes(item.Name());
    // A question is asked only when WarnDirs is on (`ask`) and boxes may show; No or no answer
    // counts as unconfirmed.
    if (ask && (!Direct() || m_context.Settings.ShowScr)) {
        Message question;
        question.caption = QStringLiteral("Velmora");
        question.text = QStringLiteral("OK to delete the following directory:\n") + path;
        question.icon = MessageIcon::Question;
        question.buttons = ButtonYes | ButtonNo;
        if (m_context.User.ShowMessage(question) != ButtonYes) {
            ++m_context.UnconfirmedDeletions;
            return;
        }
    }
    if (!Direct() && toTrash) {
        // The folder goes whole: from the trash it can be taken back as it was.
        const int error = folder.MoveToTrash(name);
        if (error != 0) {
            DeleteFailed(true, path, ErrorMessage(error));
        }
        return;
    }
    // A folder holding items the results do not list, or that changed since the scan, is kept with
    // a notice rather than a failure.
    if (ContentsUnlisted(m_context.Results(), path, status)) {
        m_context.Notices.append(path + kKeptNotice);
        return;
    }
    OperationLog& log = m_context.Log;
    if (Direct() && log.LogOpen() && log.LogAll()) {
        log.LogDelete(path);
    }
    // RemoveTree clears read-only under DelRead and leaves the entries KeepUnseenEntries names.
    // Those show up as `removal.kept`.
    const TreeRemoval removal = folder.RemoveTree(
        name, m_context.Settings.DelRead, KeepUnseenEntries(m_context.Results(), item, isTarget));
    if (removal.error != 0) {
        const QString failedPath = DecodeName(removal.failedPath);
        const QString reason = ErrorMessage(removal.error);
        // The failure names the path that could not be removed, which may lie inside the folder.
        LogDeletion(path, failedPath + QStringLiteral(": ") + reason);
        ReportFailure(QStringLiteral("Error deleting a directory"), failedPath, reason);
        return;
    }
    if (removal.kept) {
        m_context.Notices.append(path + kKeptNotice);
        return;
    }
    if (Direct()) {
        ++log.DeletedCount;
    }
}

// Checks before and after the pause, so a Cancel pressed while paused still stops the next item.
bool FilePrimitives::ReadyForNextItem() {
    if (m_context.OperationCancelled) {
        return false;
    }
    WaitWhilePaused();
    return !m_context.OperationCancelled;
}

void FilePrimitives::WaitWhilePaused() {
    m_context.Progress.WaitWhilePaused();
}

}  // namespace velmora
