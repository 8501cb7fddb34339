#include "fileops/fileprimitives.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "engine/pathlists.h"
#include "engine/rows.h"
#include "platform/attributes.h"
#include "platform/filecopy.h"
#include "platform/fileitems.h"
#include "platform/namecodec.h"
#include "platform/trash.h"

namespace velmora {

namespace {

std::string Bytes(const QString& path) {
    return EncodeName(path);
}

bool IsReadOnlyFile(const ItemStatus& status) {
    return status.kind == ItemKind::File && (status.attributes & kAttrReadOnly) != 0;
}

// Clears the read-only bit: the owner may write again.
void ClearReadOnly(const QString& path, const ItemStatus& status) {
    SetPermissionBits(Bytes(path), (status.mode & 07777) | S_IWUSR);
}

}  // namespace

QString ParentDir(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash);
}

FilePrimitives::FilePrimitives(FileOperationContext& context) : m_context(context) {}

bool FilePrimitives::Direct() const {
    return m_context.Settings.UseAPI;
}

void FilePrimitives::ReportFailure(int error, const QString& boxTitle) {
    if (error == 0) {
        return;
    }
    ++m_context.FailureCount;
    const QString text = QString::fromLocal8Bit(ErrorText(error).c_str());
    // The shell way always shows its error; the direct way only when asked to (ShowScr), so
    // that an unattended run never stops at a box.
    if (!text.isEmpty() && (!Direct() || m_context.Settings.ShowScr)) {
        m_context.User.ShowMessage(ErrorBox(boxTitle, text));
    }
}

bool FilePrimitives::CreateDirTree(const QString& dir, const QString& parent) {
    if (dir.isEmpty() || dir == parent || dir == u"/") {
        return true;
    }
    struct stat st;
    if (::stat(Bytes(dir).c_str(), &st) == 0) {
        return true;
    }
    // Parents first.
    if (!CreateDirTree(ParentDir(dir), parent.size() < 2 ? QString() : ParentDir(parent))) {
        return false;
    }
    const int error = CreateDirectory(Bytes(dir));
    if (::stat(Bytes(dir).c_str(), &st) != 0) {
        Message box;
        box.caption = QStringLiteral("Velmora error");
        // The reason follows the path, so that a missing medium, a full disk or a file in the
        // way can be told apart.
        box.text = QStringLiteral("Could not create\n") + dir + u'\n' +
                   QString::fromLocal8Bit(ErrorText(error != 0 ? error : errno).c_str());
        box.icon = MessageIcon::Warning;
        box.buttons = ButtonOk;
        m_context.User.ShowMessage(box);
        ++m_context.FailureCount;
        return false;
    }
    return true;
}

int FilePrimitives::CopyOnce(const QString& source, const QString& destination) {
    if (m_context.OperationCancelled) {
        return ECANCELED;
    }
    if (IsReadOnlyFile(StatItem(Bytes(destination)))) {
        return EACCES;
    }
    const bool showPercent = m_context.Settings.ShowPro && Direct();
    return CopyFileAtomically(
        Bytes(source), Bytes(destination), [this, showPercent](int64_t copied, int64_t total) {
            if (showPercent) {
                m_context.Progress.Percent =
                    static_cast<int>(copied * 100 / std::max<int64_t>(total, 1));
            }
            return !m_context.OperationCancelled.load();
        });
}

int FilePrimitives::CopyFileRetry(const QString& source, const QString& destination) {
    int error = CopyOnce(source, destination);
    if (error != 0 && m_context.Settings.DelRead) {
        const ItemStatus status = StatItem(Bytes(destination));
        if (status.kind != ItemKind::Missing) {
            ClearReadOnly(destination, status);
        }
        error = CopyOnce(source, destination);
    }
    return error;
}

bool FilePrimitives::CopyItem(const QString& sourcePath, const QString& destinationDirectory) {
    if (!CreateDirTree(destinationDirectory, ParentDir(destinationDirectory))) {
        m_context.OperationCancelled = true;
        return false;
    }
    const QString name = sourcePath.mid(sourcePath.lastIndexOf(u'/') + 1);
    if (name == kDirMarker) {
        // A directory row: the directory exists now and takes the source directory's mode.
        const ItemStatus folder = StatItem(Bytes(ParentDir(sourcePath)));
        if (folder.kind == ItemKind::Directory) {
            SetPermissionBits(Bytes(destinationDirectory), folder.mode);
        }
        return true;
    }
    const QString destination = JoinPath(destinationDirectory, name);
    OperationLog& log = m_context.Log;
    if (Direct() && log.LogOpen() && log.LogAll()) {
        log.LogCopy(sourcePath, destinationDirectory);
    }
    const int error = CopyFileRetry(sourcePath, destination);
    if (error != 0) {
        if (Direct() && log.LogOpen()) {
            if (!log.LogAll()) {
                log.LogCopy(sourcePath, destinationDirectory);
            }
            log.LogError(error);
        }
        ReportFailure(error, QStringLiteral("Error copying a file"));
        return true;
    }
    if (Direct()) {
        ++log.CopiedCount;
    }
    // A copy from an optical disc must not stay read-only.
    if (m_context.Results().SourceOnCdRom) {
        const ItemStatus copied = StatItem(Bytes(destination));
        if (copied.kind == ItemKind::File) {
            ClearReadOnly(destination, copied);
        }
    }
    return true;
}

int FilePrimitives::DeleteFileRetry(const QString& path) {
    ItemStatus status = StatItem(Bytes(path));
    int error = IsReadOnlyFile(status) ? EACCES : RemoveFileItem(Bytes(path));
    if (error != 0 && m_context.Settings.DelRead) {
        status = StatItem(Bytes(path));
        if (status.kind != ItemKind::Missing) {
            ClearReadOnly(path, status);
        }
        error = RemoveFileItem(Bytes(path));
    }
    return error;
}

void FilePrimitives::DeleteFileItem(bool toTrash, const QString& path) {
    const ItemStatus status = StatItem(Bytes(path));
    if (status.kind == ItemKind::Missing || status.kind == ItemKind::Directory) {
        return;
    }
    const int error = Direct()  ? DeleteLogged(path, [&] { return DeleteFileRetry(path); })
                      : toTrash ? MoveToTrash(Bytes(path))
                                : RemoveFileItem(Bytes(path));
    ReportFailure(error, QStringLiteral("Error deleting a file"));
}

int FilePrimitives::DeleteLogged(const QString& path, const std::function<int()>& remove) {
    OperationLog& log = m_context.Log;
    if (log.LogOpen() && log.LogAll()) {
        log.LogDelete(path);
    }
    const int error = remove();
    if (error == 0) {
        ++log.DeletedCount;
    } else if (log.LogOpen()) {
        // The entry goes before its error in both logging modes.
        if (!log.LogAll()) {
            log.LogDelete(path);
        }
        log.LogError(error);
    }
    return error;
}

int FilePrimitives::RemoveTree(const QString& dir) {
    return RemoveDirectoryTree(Bytes(dir), m_context.Settings.DelRead);
}

void FilePrimitives::DeleteDirItem(bool toTrash, const QString& path, bool ask) {
    if (StatItem(Bytes(path)).kind != ItemKind::Directory) {
        return;
    }
    if (ask && (!Direct() || m_context.Settings.ShowScr)) {
        Message question;
        question.caption = QStringLiteral("Velmora");
        question.text = QStringLiteral("OK to delete the following directory:\n") + path;
        question.icon = MessageIcon::Question;
        question.buttons = ButtonYes | ButtonNo;
        if (m_context.User.ShowMessage(question) != ButtonYes) {
            return;
        }
    }
    const int error = Direct()  ? DeleteLogged(path, [&] { return RemoveTree(path); })
                      : toTrash ? MoveToTrash(Bytes(path))
                                : RemoveTree(path);
    ReportFailure(error, QStringLiteral("Error deleting a directory"));
}

bool FilePrimitives::ReadyForNextItem() {
    if (m_context.OperationCancelled) {
        return false;
    }
    WaitWhilePaused();
    return !m_context.OperationCancelled;
}

void FilePrimitives::WaitWhilePaused() {
    while (m_context.Progress.Paused) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

}  // namespace velmora
