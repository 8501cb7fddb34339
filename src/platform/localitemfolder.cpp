/*
 * The ItemFolder for a folder on this machine: an open directory handle plus the path used in
 * messages. Operations pass the handle to the *At functions, so names resolve inside that folder
 * without walking the path again. OpenReader stats the name and then hands a link's text to
 * LinkTextReader or opens a regular file for LocalFileReader. LocalFileReader gives out the last
 * bytes only if the file still matches the stat taken when it was opened. OpenLocalItemFolder
 * builds the folder from a root and a relative path.
 */
#include "platform/localitemfolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/copytemporary.h"
#include "platform/fileio.h"
#include "platform/namecodec.h"
#include "platform/trash.h"
#include "platform/treefolder.h"

namespace velmora {

namespace {

// An empty name is the folder itself. No slash is doubled: "/" and "x" give "/x", "/data" and "x"
// give "/data/x", and an empty folder gives "/x".
std::string Joined(const std::string& folder, const std::string& name) {
    if (name.empty()) {
        return folder;
    }
    return folder.empty() || folder.back() != '/' ? folder + '/' + name : folder + name;
}

bool SameVersion(const struct stat& a, const struct stat& b) {
    // Size, modification time and change time are compared to the nanosecond. The change time also
    // moves when a writer resets the modification time afterwards.
    return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec && a.st_ctim.tv_sec == b.st_ctim.tv_sec &&
           a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// A regular file open for reading; the end is given out only after the file is found unchanged.
class LocalFileReader : public ItemReader {
public:
    LocalFileReader(FileDescriptor file, const struct stat& opened, const ItemStatus& status)
        : m_file(std::move(file)), m_opened(opened), m_status(status) {
        ::posix_fadvise(m_file.Get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    }

    const ItemStatus& Status() const override { return m_status; }
    bool Changed() const override { return m_changed; }

    int64_t Read(char* buffer, size_t capacity, int& error) override {
        // Reading is bounded by the size at open, so bytes appended later are never read, but the
        // final fstat sees the new size.
        const int64_t left = m_status.size - m_done;
        if (left <= 0) {
            return 0;
        }
        const ssize_t got =
            ReadFully(m_file.Get(), buffer, static_cast<size_t>(std::min<int64_t>(left, capacity)));
        if (got < 0) {
            error = errno;
            return -1;
        }
        m_done += got;
        struct stat now;
        // Returning 0 before reaching the size means the file shrank. At the size, fstat must
        // match the opening stat. For example, with size 100 and reads of 64 and 36, the second
        // read runs fstat; if the times differ, it returns -1 with ESTALE and the 36 bytes are not
        // counted.
        if (got == 0 || (m_done == m_status.size &&
                         (::fstat(m_file.Get(), &now) != 0 || !SameVersion(m_opened, now)))) {
            // Lets ReadWhole and CopyBetween tell a change from an I/O error.
            m_changed = true;
            error = ESTALE;
            return -1;
        }
        return got;
    }

private:
    FileDescriptor m_file;
    struct stat m_opened;
    ItemStatus m_status;
    int64_t m_done = 0;
    bool m_changed = false;
};

// A link's target text, read once when it was opened.
class LinkTextReader : public ItemReader {
public:
    LinkTextReader(std::string target, const ItemStatus& status)
        : m_target(std::move(target)), m_status(status) {
        // The size comes from the text read, because a link's st_size can be 0.
        m_status.size = static_cast<int64_t>(m_target.size());
    }

    const ItemStatus& Status() const override { return m_status; }
    bool Changed() const override { return false; }

    int64_t Read(char* buffer, size_t capacity, int&) override {
        // m_done never passes the text's size, so after the end this returns 0 and never
        // underflows.
        const size_t count = std::min(capacity, m_target.size() - m_done);
        std::copy_n(m_target.data() + m_done, count, buffer);
        m_done += count;
        return static_cast<int64_t>(count);
    }

private:
    std::string m_target;
    ItemStatus m_status;
    size_t m_done = 0;
};

class LocalItemFolder : public ItemFolder {
public:
    LocalItemFolder(FileDescriptor handle, std::string path)
        : m_handle(std::move(handle)), m_path(std::move(path)) {}

    QString Location(const std::string& name) const override {
        return DecodeName(Joined(m_path, name));
    }

    // Device and inode give two paths to the same folder the same key; the path is used only when
    // fstat fails.
    std::string Key() const override {
        struct stat st;
        if (::fstat(m_handle.Get(), &st) != 0) {
            return m_path;
        }
        return std::to_string(st.st_dev) + ':' + std::to_string(st.st_ino);
    }

    ItemStatus Stat(const std::string& name, int* error) override {
        return StatItemAt(m_handle.Get(), name, error);
    }

    int SetPermissionBits(const std::string& name, uint32_t mode) override {
        return SetPermissionBitsAt(m_handle.Get(), name, mode);
    }

    int RemoveFile(const std::string& name) override { return RemoveFileAt(m_handle.Get(), name); }

    int MoveToTrash(const std::string& name) override {
        return velmora::MoveToTrash(m_handle.Get(), name, Joined(m_path, name));
    }

    TreeRemoval RemoveTree(const std::string& name, bool removeReadOnly,
                           const KeepEntryFn& keep) override {
        return RemoveDirectoryTreeAt(m_handle.Get(), name, Joined(m_path, name), removeReadOnly,
                                     keep);
    }

    std::vector<std::string> CopyTemporaries() override {
        return CopyTemporariesIn(m_handle.Get());
    }

    ReaderOpening OpenReader(const std::string& name) override;

    CopyResult Write(const std::string& name, ItemReader& source,
                     const CopyChecks& checks) override {
        return WriteFileAt(m_handle.Get(), name, source, checks);
    }

    // A non-negative handle makes CopyBetween use the local copy.
    int LocalHandle() const override { return m_handle.Get(); }

private:
    FileDescriptor m_handle;
    std::string m_path;
};

ReaderOpening LocalItemFolder::OpenReader(const std::string& name) {
    ReaderOpening opening;
    int error = 0;
    // The first stat, by name and without following a link, decides which kind of reader is made.
    const ItemStatus status = StatItemAt(m_handle.Get(), name, &error);
    if (status.kind == ItemKind::Missing) {
        opening.error = error;
        return opening;
    }
    if (status.kind == ItemKind::Symlink) {
        std::string target;
        // The link's st_size is only a size hint for reading its text.
        if (const int failed = ReadLinkAt(m_handle.Get(), name, status.size, target)) {
            opening.error = failed;
            return opening;
        }
        opening.kind = ReadableKind::Symlink;
        opening.reader = std::make_unique<LinkTextReader>(std::move(target), status);
        return opening;
    }
    if (status.kind != ItemKind::File) {
        opening.kind = ReadableKind::Special;
        // Kept so Reason can name the kind of item.
        opening.type = status.mode & S_IFMT;
        return opening;
    }
    // Without following a link or blocking: what replaced the file meanwhile is looked at
    // through the descriptor.
    FileDescriptor file(
        ::openat(m_handle.Get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat opened;
    // fstat on the descriptor describes the item actually opened, which may have replaced the one
    // stat saw.
    if (!file.IsOpen() || ::fstat(file.Get(), &opened) != 0) {
        opening.error = errno;
        return opening;
    }
    // O_NONBLOCK lets a FIFO swapped in after the stat open without waiting; it is turned away
    // here.
    if (!S_ISREG(opened.st_mode)) {
        opening.kind = ReadableKind::Special;
        opening.type = opened.st_mode & S_IFMT;
        return opening;
    }
    opening.kind = ReadableKind::RegularFile;
    // The status comes from the descriptor (an empty name stats the open item), so Status()
    // matches the bytes read; `opened` is the baseline SameVersion checks at the end.
    const ItemStatus now = StatItemAt(file.Get(), {});
    opening.reader = std::make_unique<LocalFileReader>(std::move(file), opened, now);
    return opening;
}

}  // namespace

FolderOpening OpenLocalItemFolder(const std::string& root, const std::string& relative,
                                  bool create) {
    TreeFolder opened = OpenTreeFolder(root, relative, create);
    FolderOpening result;
    if (!opened.IsOpen()) {
        result.error = opened.error;
        result.linkInPath = opened.linkInPath;
        // On failure the folder is not built; the failing component is decoded for messages.
        result.failedPath = DecodeName(opened.failedPath);
        return result;
    }
    result.folder =
        std::make_unique<LocalItemFolder>(std::move(opened.handle), Joined(root, relative));
    return result;
}

}  // namespace velmora
