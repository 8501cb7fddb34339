/*
 * Copies one item into a folder by writing a randomly named temporary beside the destination and
 * renaming it over the destination once it is complete. CopyFileAt stats the source: a symbolic
 * link goes to MakeLinkCopy, and a regular file gets up to two CopyRegularOnce attempts.
 * WriteFileAt does the same for what an ItemReader gives. Every path makes its temporary through
 * MakeTemporary, fills it, and ends in Install, which runs the destination check and renames. The
 * CopyChecks callbacks can refuse the source, refuse the destination, or cancel through progress.
 */
#include "platform/filecopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/copytemporary.h"
#include "platform/descriptor.h"
#include "platform/fileio.h"
#include "platform/itemfolder.h"
#include "platform/treefolder.h"
#include "platform/writablefolder.h"

namespace velmora {

namespace {

// 8 << 20 is 8 MiB, so a 20 MiB file takes at least three kernel copy calls (8, 8 and 4 MiB), with
// progress reported after each one.
constexpr size_t kChunk = 8 << 20;  // progress and cancel are checked between chunks
constexpr size_t kReaderBlock = 1 << 20;

// A temporary file or link beside the destination, made by `make` under a fresh name.
template <typename Make>
int MakeTemporary(const std::string& destination, WritableFolder& writable, std::string& name,
                  Make make) {
    // Up to 100 names are tried. An EEXIST collision and an EACCES that writable.Open() answers
    // with true each cost one attempt, so 100 collisions end in EEXIST.
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = RandomCopyTemporaryName(destination);
        if (name.empty()) {
            // An empty name means no random bytes could be had; EIO is returned when errno was
            // left at 0.
            return errno != 0 ? errno : EIO;
        }
        if (make(name.c_str()) == 0) {
            return 0;
        }
        if (errno == EACCES && writable.Open()) {
            continue;
        }
        if (errno != EEXIST) {
            return errno;
        }
    }
    return EEXIST;
}

// Data by copy_file_range (in-kernel, reflinks where the file system can), else read/write.
int CopyData(int from, int to, int64_t total, const CopyProgressFn& progress) {
    int64_t copied = 0;
    // Cleared for good at the first error showing that the kernel copy cannot be used between
    // these two files; the same chunk is then read and written instead.
    bool kernelCopy = true;
    std::vector<char> buffer;
    while (copied < total) {
        const size_t want = static_cast<size_t>(std::min<int64_t>(kChunk, total - copied));
        ssize_t done = -1;
        if (kernelCopy) {
            done = ::copy_file_range(from, nullptr, to, nullptr, want, 0);
            if (done < 0 &&
                (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
                kernelCopy = false;
                continue;
            }
        } else {
            // The fallback reads at most 1 MiB per round, so progress is reported every megabyte
            // on this path.
            buffer.resize(std::min(want, size_t{1} << 20));
            done = ::read(from, buffer.data(), buffer.size());
            if (done > 0) {
                // write may take fewer bytes than it was given; the rest of the block is written
                // before the next read.
                for (ssize_t written = 0; written < done;) {
                    const ssize_t w =
                        ::write(to, buffer.data() + written, static_cast<size_t>(done - written));
                    if (w < 0) {
                        if (errno == EINTR) {
                            continue;
                        }
                        return errno;
                    }
                    written += w;
                }
            }
        }
        if (done < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (done == 0) {
            break;  // the file shrank while it was copied; the check after the copy sees it
        }
        copied += done;
        // progress receives the bytes copied and the size seen at the start. A false return
        // cancels with ECANCELED, and the caller's TemporaryCopy then removes the partial file.
        if (progress && !progress(copied, total)) {
            return ECANCELED;
        }
    }
    return 0;
}

// Compares size, modification time and change time to the nanosecond; the change time also moves
// when a write is followed by setting the modification time back.
bool SameVersion(const struct stat& a, const struct stat& b) {
    return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec && a.st_ctim.tv_sec == b.st_ctim.tv_sec &&
           a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// Puts the finished temporary in the destination's place, after the destination check.
CopyResult Install(int folder, const std::string& temporary, const std::string& destination,
                   const CopyChecks& checks) {
    int error = 0;
    // StatItemAt reports an absent destination as Missing; only ENOENT means it is really absent,
    // and any other error stops the install.
    const ItemStatus present = StatItemAt(folder, destination, &error);
    if (present.kind == ItemKind::Missing && error != ENOENT) {
        return {CopyFailure::System, error};
    }
    if (checks.destination && !checks.destination(present)) {
        return {CopyFailure::DestinationRefused, 0};
    }
    // No-replace is used only when the destination was absent, so a file that appears between the
    // check and the rename fails with EEXIST and is refused rather than overwritten. A present
    // destination is replaced, as the check allowed.
    const unsigned flags = present.kind == ItemKind::Missing ? RENAME_NOREPLACE : 0;
    int result = ::renameat2(folder, temporary.c_str(), folder, destination.c_str(), flags);
    if (result != 0 && flags != 0 && (errno == EINVAL || errno == ENOSYS)) {
        // A file system without the no-replace rename: the check above must do.
        result = ::renameat(folder, temporary.c_str(), folder, destination.c_str());
    }
    if (result != 0) {
        if (errno == EEXIST) {
            return {CopyFailure::DestinationRefused, 0};
        }
        return {CopyFailure::System, errno};
    }
    return {};
}

// Declared ahead of CopySymlinkAt, which is defined first and calls it.
CopyResult MakeLinkCopy(const std::string& target, const FileTime& mtime, int toFolder,
                        const std::string& toName, const CopyChecks& checks);

CopyResult CopySymlinkAt(int fromFolder, const std::string& fromName, const ItemStatus& status,
                         int toFolder, const std::string& toName, const CopyChecks& checks) {
    if (checks.source && !checks.source(status)) {
        return {CopyFailure::SourceRefused, 0};
    }
    std::string target;
    // A source link that cannot be read fails before any temporary is made.
    if (const int error = ReadLinkAt(fromFolder, fromName, status.size, target)) {
        return {CopyFailure::System, error, true};
    }
    return MakeLinkCopy(target, status.mtime, toFolder, toName, checks);
}

CopyResult MakeLinkCopy(const std::string& target, const FileTime& mtime, int toFolder,
                        const std::string& toName, const CopyChecks& checks) {
    WritableFolder writable(toFolder);
    std::string temporary;
    // The link itself is the temporary: symlinkat fails with EEXIST on a taken name, and
    // MakeTemporary answers that with a new name.
    const int error = MakeTemporary(toName, writable, temporary, [&](const char* name) {
        return ::symlinkat(target.c_str(), toFolder, name);
    });
    if (error != 0) {
        return {CopyFailure::System, error};
    }
    // The access time is left as it is and the modification time is copied. AT_SYMLINK_NOFOLLOW
    // sets the link's own times; the result is not checked.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {mtime.seconds, mtime.nanoseconds}};
    ::utimensat(toFolder, temporary.c_str(), times, AT_SYMLINK_NOFOLLOW);
    const CopyResult result = Install(toFolder, temporary, toName, checks);
    // A refused or failed install leaves the temporary link behind, so it is removed here.
    if (!result.Succeeded()) {
        ::unlinkat(toFolder, temporary.c_str(), 0);
    }
    return result;
}

// A fresh temporary file beside a copy's destination; removed when it goes, unless it was put in
// the destination's place. A read-only folder of ours is writable while it waits there.
class TemporaryCopy {
public:
    TemporaryCopy(int folder, const std::string& destination)
        : m_folder(folder), m_destination(destination), m_writable(folder) {
        m_error = MakeTemporary(destination, m_writable, m_name, [&](const char* name) {
            // O_EXCL makes a taken name fail with EEXIST instead of opening an existing file. Mode
            // 0600 keeps the data readable only by the owner until Finish sets the real mode.
            m_file = FileDescriptor(
                ::openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
            return m_file.IsOpen() ? 0 : -1;
        });
        // With no file made, the cleared name stops the destructor from unlinking anything.
        if (m_error != 0) {
            m_name.clear();
        }
    }
    ~TemporaryCopy() {
        // The descriptor is closed before the unlink; Finish's Close may have emptied it already.
        m_file = FileDescriptor();
        if (!m_name.empty()) {
            ::unlinkat(m_folder, m_name.c_str(), 0);
        }
    }
    TemporaryCopy(const TemporaryCopy&) = delete;
    TemporaryCopy& operator=(const TemporaryCopy&) = delete;

    // 0, or the errno of making it.
    int Error() const { return m_error; }
    int File() const { return m_file.Get(); }

    // Mode and times (access, modification), then close() (which reports late write errors, a
    // full disk on some file systems), then the rename after the destination check.
    CopyResult Finish(mode_t mode, const struct timespec& atime, const struct timespec& mtime,
                      const CopyChecks& checks) {
        const struct timespec times[2] = {atime, mtime};
        // Each failure returns the errno of the call that failed. Close releases the descriptor
        // even when it fails, so the destructor never closes it again.
        if (::fchmod(m_file.Get(), mode) != 0 || ::futimens(m_file.Get(), times) != 0 ||
            !m_file.Close()) {
            return {CopyFailure::System, errno};
        }
        const CopyResult result = Install(m_folder, m_name, m_destination, checks);
        // Clearing the name keeps the destructor from unlinking what is now the destination.
        if (result.Succeeded()) {
            m_name.clear();
        }
        return result;
    }

private:
    int m_folder;
    std::string m_destination;
    WritableFolder m_writable;
    std::string m_name;
    FileDescriptor m_file;
    int m_error = 0;
};

// One attempt at a regular file; `changed` tells whether the source moved meanwhile.
CopyResult CopyRegularOnce(int from, const struct stat& before, int toFolder,
                           const std::string& toName, const CopyChecks& checks, bool& changed) {
    TemporaryCopy to(toFolder, toName);
    if (to.Error() != 0) {
        return {CopyFailure::System, to.Error()};
    }
    // Rewound because a second attempt reads the same descriptor again from the start.
    if (::lseek(from, 0, SEEK_SET) != 0) {
        return {CopyFailure::System, errno};
    }
    // Only before.st_size bytes are copied; a file that grew or shrank meanwhile shows up in the
    // status comparison below.
    if (const int error = CopyData(from, to.File(), before.st_size, checks.progress)) {
        return {CopyFailure::System, error};
    }
    struct stat after;
    if (::fstat(from, &after) != 0) {
        return {CopyFailure::System, errno};
    }
    // A change makes CopyFileAt try again; the temporary is removed when this returns.
    changed = !SameVersion(before, after);
    if (changed) {
        return {CopyFailure::ChangedWhileCopying, 0};
    }
    // 07777 keeps the permission, set-ID and sticky bits and drops the file type.
    mode_t mode = before.st_mode & 07777;
    struct stat copy;
    if (::fstat(to.File(), &copy) != 0) {
        return {CopyFailure::System, errno};
    }
    // A set-user-ID or set-group-ID program must not become one of another owner or group.
    if (copy.st_uid != before.st_uid) {
        // Example: when another user's set-user-ID file is copied, copy.st_uid differs and both
        // set-ID bits go. A file with the same owner but a group the copy did not get loses only
        // set-group-ID.
        mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID);
    }
    if (copy.st_gid != before.st_gid) {
        mode &= ~static_cast<mode_t>(S_ISGID);
    }
    // The copy receives the source's access and modification times as they were before the copy.
    return to.Finish(mode, before.st_atim, before.st_mtim, checks);
}

// Writes what `source` gives into a fresh temporary beside the destination.
CopyResult WriteFromReader(ItemReader& source, int toFolder, const std::string& toName,
                           const CopyChecks& checks) {
    const ItemStatus& status = source.Status();
    TemporaryCopy to(toFolder, toName);
    if (to.Error() != 0) {
        return {CopyFailure::System, to.Error()};
    }
    // Each Read fills up to 1 MiB; shorter reads are fine, and 0 ends the copy.
    std::vector<char> buffer(kReaderBlock);
    int64_t copied = 0;
    for (;;) {
        int error = 0;
        const int64_t got = source.Read(buffer.data(), buffer.size(), error);
        if (got < 0) {
            // A failed read counts as a change when the reader reports one, otherwise as a system
            // error.
            return source.Changed() ? CopyResult{CopyFailure::ChangedWhileCopying, 0}
                                    : CopyResult{CopyFailure::System, error, true};
        }
        if (got == 0) {
            break;
        }
        if (!WriteAll(to.File(), buffer.data(), static_cast<size_t>(got))) {
            return {CopyFailure::System, errno};
        }
        copied += got;
        if (checks.progress && !checks.progress(copied, status.size)) {
            // A cancel is reported as a System failure with ECANCELED.
            return {CopyFailure::System, ECANCELED};
        }
    }
    // Owners are not the same across machines: no copy becomes a set-ID program.
    const mode_t mode = status.mode & 07777 & ~static_cast<mode_t>(S_ISUID | S_ISGID);
    // Only the modification time is copied; UTIME_OMIT leaves the access time as the writes left
    // it.
    return to.Finish(mode, {0, UTIME_OMIT}, {status.mtime.seconds, status.mtime.nanoseconds},
                     checks);
}

}  // namespace

CopyResult CopyFileAt(int fromFolder, const std::string& fromName, int toFolder,
                      const std::string& toName, const CopyChecks& checks) {
    int error = 0;
    // A source that is gone fails with the errno of the stat.
    const ItemStatus status = StatItemAt(fromFolder, fromName, &error);
    if (status.kind == ItemKind::Missing) {
        return {CopyFailure::System, error, true};
    }
    if (status.kind == ItemKind::Symlink) {
        return CopySymlinkAt(fromFolder, fromName, status, toFolder, toName, checks);
    }
    if (status.kind != ItemKind::File) {
        // Something else in the place of what was seen (a FIFO, a folder) is a change.
        if (checks.source && !checks.source(status)) {
            return {CopyFailure::SourceRefused, 0};
        }
        // A folder gives EISDIR; anything else gives EINVAL.
        return {CopyFailure::System, status.kind == ItemKind::Directory ? EISDIR : EINVAL, true};
    }
    // Without blocking: a FIFO put in the file's place must not hang the copy.
    const FileDescriptor from(
        ::openat(fromFolder, fromName.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!from.IsOpen()) {
        return {CopyFailure::System, errno, true};
    }
    struct stat before;
    if (::fstat(from.Get(), &before) != 0) {
        return {CopyFailure::System, errno, true};
    }
    // Checked again on the descriptor, since the item stat'ed by name may have been swapped before
    // the open.
    if (!S_ISREG(before.st_mode)) {
        return {CopyFailure::System, S_ISDIR(before.st_mode) ? EISDIR : EINVAL, true};
    }
    // The source check is given the status of the open descriptor, which is the file that will
    // actually be read.
    if (checks.source && !checks.source(StatItemAt(from.Get(), {}))) {
        return {CopyFailure::SourceRefused, 0};
    }
    ::posix_fadvise(from.Get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    struct stat current = before;
    // Two attempts: the fresh status makes the second one copy the new size and compare against
    // the new times, and a file that changes during both ends in ChangedWhileCopying.
    for (int attempt = 0; attempt < 2; ++attempt) {
        bool changed = false;
        const CopyResult result =
            CopyRegularOnce(from.Get(), current, toFolder, toName, checks, changed);
        if (!changed) {
            return result;
        }
        if (::fstat(from.Get(), &current) != 0) {
            return {CopyFailure::System, errno};
        }
    }
    return {CopyFailure::ChangedWhileCopying, 0};
}

CopyResult WriteFileAt(int toFolder, const std::string& toName, ItemReader& source,
                       const CopyChecks& checks) {
    if (source.Status().kind != ItemKind::Symlink) {
        return WriteFromReader(source, toFolder, toName, checks);
    }
    std::string target;
    if (const int error = ReadWhole(source, target)) {
        // ESTALE from ReadWhole counts as a change of the source; any other error is a system
        // failure.
        return error == ESTALE ? CopyResult{CopyFailure::ChangedWhileCopying, 0}
                               : CopyResult{CopyFailure::System, error, true};
    }
    return MakeLinkCopy(target, source.Status().mtime, toFolder, toName, checks);
}

}  // namespace velmora
