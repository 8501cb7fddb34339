#pragma once

#include <QString>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "fileops/fileoperationcontext.h"
#include "fileops/itemlocation.h"
#include "platform/itemfolder.h"
#include "platform/remote/itemsides.h"

namespace velmora {

enum class CopyItemResult {
    Done,
    Failed,          // reported; the command goes on
    CommandStopped,  // a destination folder could not be made: OperationCancelled is set
};

// The single-item file operations every command is made of. Each has two ways, chosen by
// UseAPI at the call: "shell" (errors in the toolkit's error box, Delete to the trash, nothing
// logged or counted) and "direct" (logged and counted, read-only retry with DelRead, boxes only
// with ShowScr, deletions permanent). Items are reached from their tree's root through folder
// handles that never follow a link; an item that is no longer what the scan saw is neither
// overwritten nor deleted. Copies are atomic and keep time and mode; links are copied and
// deleted as links. Items on another machine are reached through its agent by the same rules.
// Every failure names the item and the reason. Called on the command's thread.
class FilePrimitives {
public:
    explicit FilePrimitives(FileOperationContext& context);

    // Bracket one command. Folders made by the command get their modes at its end, once their
    // contents are in place (a read-only folder would refuse them).
    void BeginCommand();
    void EndCommand();
    // The flag that cancels the command (OperationCancelled unless set here): a connection to
    // another machine that hangs is given up when it is raised.
    void CancelWith(const std::atomic<bool>& cancel);

    // Opens `folder`, making it and its missing parents (parents first). When it cannot be
    // made: the box "Could not create" and OperationCancelled, or, for a link on the way, a
    // failure of the item `forPath` only.
    FolderOpening CreateDirTree(const ItemLocation& folder, const QString& forPath);
    // Copies the item `source` to `destination` (a file, a link, or with `folderRow` a folder
    // that is made and gets the source folder's mode). The scans of both items are compared
    // with what is there now; a changed item is skipped.
    CopyItemResult CopyItem(const ItemLocation& source, const ItemLocation& destination,
                            bool folderRow, ScannedItem sourceScan, ScannedItem destinationScan);
    // Gives `to` the permission bits of `from`; nothing logged or counted.
    void CopyAttributes(const ItemLocation& from, const ItemLocation& to);
    void DeleteFileItem(bool toTrash, const ItemLocation& item, ScannedItem scanned);
    // For a row that was one-sided at the scan: true, with the failure reported for `item`, when
    // something is now at `counterpart` (a folder renamed back during the scan, a file made since).
    // Such a row no longer says what the scan said, and its item is not deleted.
    bool CounterpartAppeared(const ItemLocation& item, bool folder,
                             const ItemLocation& counterpart);
    // Deletes a folder with what the scan listed in it; entries it did not list, or that
    // changed after it began, stay (and so does the folder, reported as kept). `isTarget`:
    // the side the folder is on.
    void DeleteDirItem(bool toTrash, const ItemLocation& item, bool ask, ScannedItem scanned,
                       bool isTarget);
    // The folder of a tree here or on another machine.
    FolderOpening OpenFolder(const ItemLocation& folder, bool create);
    // A connection to another machine that was lost fails the command: it stops, and the reason
    // is kept for the summary. True when one was lost since the last call.
    bool NoteLostConnections();
    // Returns when the progress window is not paused (Cancel ends the pause as well).
    void WaitWhilePaused();
    // Before each item of a command: false when the command was cancelled, before or during a
    // pause.
    bool ReadyForNextItem();

private:
    struct FolderMode {
        ItemLocation folder;
        uint32_t mode;
    };

    CopyItemResult CopyFolder(const ItemLocation& source, const ItemLocation& destination,
                              ScannedItem sourceScan);
    CopyResult CopyOnce(ItemFolder& fromFolder, const std::string& fromName, ItemFolder& toFolder,
                        const std::string& toName, const CopyChecks& checks);
    CopyResult CopyFileRetry(ItemFolder& fromFolder, const std::string& fromName,
                             ItemFolder& toFolder, const std::string& toName,
                             const CopyChecks& checks);
    int DeleteFileRetry(ItemFolder& folder, const std::string& name);

    // A failed item: counted, kept for the summary, shown when boxes are wanted.
    void ReportFailure(const QString& boxTitle, const QString& path, const QString& reason);
    void CopyFailed(const ItemLocation& source, const ItemLocation& destination,
                    const QString& path, const QString& reason);
    void DeleteFailed(bool folder, const QString& path, const QString& reason);
    // Opens the folder holding an item to delete and looks at the item. False (after a report
    // when that is due) when there is nothing to delete: the item is gone or changed since the
    // scan, or its folder cannot be reached.
    bool PrepareDeletion(const ItemLocation& item, bool folder, ScannedItem scanned,
                         FolderOpening& parent, ItemStatus& status);
    void LogDeletion(const QString& path, const QString& failure);
    bool Direct() const;
    // Removes what a killed copy of `name` left in `folder`.
    void RemoveLeftTemporaries(ItemFolder& folder, const std::string& name);

    FileOperationContext& m_context;
    remote::ItemSides m_sides;
    int m_failuresAtStart = 0;
    std::vector<FolderMode> m_folderModes;
    // The leftover copy temporaries of each destination folder the command copied into: each
    // folder is listed once a command.
    std::map<std::string, std::vector<std::string>> m_leftTemporaries;
};

}  // namespace velmora
