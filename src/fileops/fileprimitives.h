#pragma once

#include <QString>
#include <functional>

#include "fileops/fileoperationcontext.h"

namespace velmora {

// "/a/b.txt" gives "/a", "/a" gives "", a bare name gives "".
QString ParentDir(const QString& path);

// The single-item file operations every command is made of. Each has two ways, chosen by
// UseAPI at the call: "shell" (errors in the toolkit's error box, Delete to the trash, nothing
// logged or counted) and "direct" (logged and counted, read-only retry with DelRead, boxes only
// with ShowScr, deletions permanent). Copies are atomic and keep time and mode; links are copied
// and deleted as links. Called on the command's thread.
class FilePrimitives {
public:
    explicit FilePrimitives(FileOperationContext& context);

    // Creates `dir` and its missing parents (parents first). False, after the box "Could not
    // create", when it cannot be made.
    bool CreateDirTree(const QString& dir, const QString& parent);
    // Copies one file over `destination`; 0 or errno. A read-only destination is replaced only
    // after its read-only bit was cleared, which DelRead does on a second attempt.
    int CopyFileRetry(const QString& source, const QString& destination);
    // Copies a file into `destinationDirectory` (made when missing), or for a source ending in
    // " <DIR>" gives that directory the source directory's mode. False only when the destination
    // directory could not be made (the command then stops: OperationCancelled is set).
    bool CopyItem(const QString& sourcePath, const QString& destinationDirectory);
    // 0 or errno; a read-only file is deleted only after DelRead cleared its read-only bit.
    int DeleteFileRetry(const QString& path);
    void DeleteFileItem(bool toTrash, const QString& path);
    // Removes a directory and everything in it, never following links; 0 or errno.
    int RemoveTree(const QString& dir);
    void DeleteDirItem(bool toTrash, const QString& path, bool ask);
    // Returns when the progress window is not paused (Cancel ends the pause as well).
    void WaitWhilePaused();
    // Before each item of a command: false when the command was cancelled, before or during a
    // pause.
    bool ReadyForNextItem();

private:
    int CopyOnce(const QString& source, const QString& destination);
    void ReportFailure(int error, const QString& boxTitle);
    // A direct deletion with its log entries and count; returns 0 or errno.
    int DeleteLogged(const QString& path, const std::function<int()>& remove);
    bool Direct() const;

    FileOperationContext& m_context;
};

}  // namespace velmora
