/*
 * Reads item status with statx, without following links, into ItemStatus records, finds the
 * identities of a folder's enclosing folders, and removes folder trees through open descriptors.
 * RemovalWalk carries one removal's options and result through a recursion: Empty lists a folder
 * and hands each child to RemoveEntry, which descends into a subfolder through Empty before
 * removing it. Children are named relative to their parent's descriptor, so the walk never
 * rebuilds a path to reach them. Small helpers read links, set permission bits, read the clock and
 * turn errno values into text.
 */
#include "platform/fileitems.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/attributes.h"
#include "platform/descriptor.h"

namespace velmora {

namespace {

// FIFOs, sockets and devices all become Other.
ItemKind KindOf(mode_t mode) {
    if (S_ISREG(mode))
        return ItemKind::File;
    if (S_ISLNK(mode))
        return ItemKind::Symlink;
    if (S_ISDIR(mode))
        return ItemKind::Directory;
    return ItemKind::Other;
}

// The text after the last slash, or the whole string when there is none: "a/b" gives "b", "a/"
// gives "".
std::string NameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

FileTime TimeOf(const struct statx_timestamp& t) {
    return {t.tv_sec, t.tv_nsec};
}

// Birth is set only when the file system reported STATX_BTIME in stx_mask; otherwise it keeps
// ItemStatus's default. The identity joins the device numbers (via makedev) with the inode.
ItemStatus StatusOf(const std::string& name, const struct statx& st) {
    ItemStatus status;
    status.kind = KindOf(st.stx_mode);
    status.mode = st.stx_mode;
    status.size = static_cast<int64_t>(st.stx_size);
    status.mtime = TimeOf(st.stx_mtime);
    status.ctime = TimeOf(st.stx_ctime);
    if ((st.stx_mask & STATX_BTIME) != 0) {
        status.birth = TimeOf(st.stx_btime);
    }
    status.identity = {makedev(st.stx_dev_major, st.stx_dev_minor), st.stx_ino};
    status.attributes = AttributeBits(name, EntryKindOf(status.kind), st.stx_mode);
    return status;
}

// State for one RemoveDirectoryTreeAt call. `keep` is a reference, so a walk must not outlive the
// caller's function; `result` gathers every failure and whether anything was kept.
struct RemovalWalk {
    bool removeReadOnly;
    const KeepEntryFn& keep;
    TreeRemoval result;

    void Fail(int error, const std::string& path) { result.Fail(error, path); }

    // Empties the folder open as `fd` (closed here); true when it is empty afterwards.
    bool Empty(int fd, const std::string& fullPath, const std::string& relative) {
        // On success fdopendir owns `fd` and closedir closes it; on failure it is still ours, so
        // it is closed here.
        DIR* dir = ::fdopendir(fd);
        if (dir == nullptr) {
            Fail(errno, fullPath);
            ::close(fd);
            return false;
        }
        bool empty = true;
        for (;;) {
            // Reset so that a null from readdir can tell the end of the listing from a read error.
            errno = 0;
            const dirent* entry = ::readdir(dir);
            if (entry == nullptr) {
                if (errno != 0) {
                    Fail(errno, fullPath);
                    empty = false;
                }
                break;
            }
            const std::string name = entry->d_name;
            if (name == "." || name == "..") {
                continue;
            }
            const std::string childPath = fullPath + "/" + name;
            const std::string childRelative = relative.empty() ? name : relative + "/" + name;
            int error = 0;
            // The status is read without following links, so a link to a folder is unlinked as a
            // link and never descended into.
            const ItemStatus status = StatItemAt(::dirfd(dir), name, &error);
            // An entry gone since the listing (ENOENT) counts as removed; any other failure leaves
            // the folder not empty.
            if (status.kind == ItemKind::Missing) {
                if (error != ENOENT) {
                    Fail(error, childPath);
                    empty = false;
                }
                continue;
            }
            // `keep` gets the path below the tree's top, for example "sub/a.txt"; a kept entry
            // makes every folder above it non-empty, so those folders stay.
            if (keep && keep(childRelative, status)) {
                result.kept = true;
                empty = false;
                continue;
            }
            // The failure is already recorded by RemoveEntry; the loop goes on so that as much as
            // possible is removed.
            if (!RemoveEntry(::dirfd(dir), name, status, childPath, childRelative)) {
                empty = false;
            }
        }
        ::closedir(dir);
        return empty;
    }

    bool RemoveEntry(int folder, const std::string& name, const ItemStatus& status,
                     const std::string& fullPath, const std::string& relative) {
        if (status.kind == ItemKind::Directory) {
            // With O_NOFOLLOW, a folder replaced by a link since its status was read fails to open
            // instead of leading the walk elsewhere.
            const int child =
                ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child < 0) {
                Fail(errno, fullPath);
                return false;
            }
            if (!Empty(child, fullPath, relative)) {
                return false;
            }
            // ENOENT is accepted: the folder was removed meanwhile by someone else.
            if (::unlinkat(folder, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT) {
                Fail(errno, fullPath);
                return false;
            }
            return true;
        }
        // Without `removeReadOnly`, a regular file lacking the owner's write bit is refused with
        // EACCES, though unlink would let it go; links and other kinds are not checked.
        if (!removeReadOnly && status.kind == ItemKind::File && (status.mode & S_IWUSR) == 0) {
            Fail(EACCES, fullPath);
            return false;
        }
        if (::unlinkat(folder, name.c_str(), 0) != 0 && errno != ENOENT) {
            Fail(errno, fullPath);
            return false;
        }
        return true;
    }
};

}  // namespace

EntryKind EntryKindOf(ItemKind kind) {
    switch (kind) {
        case ItemKind::File:
            return EntryKind::File;
        case ItemKind::Symlink:
            return EntryKind::Symlink;
        case ItemKind::Directory:
            return EntryKind::Directory;
        default:
            return EntryKind::Other;
    }
}

// Follows links; nullopt when the item cannot be read or is not a folder.
std::optional<ItemIdentity> FolderIdentity(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return std::nullopt;
    }
    return ItemIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

std::vector<ItemIdentity> EnclosingFolders(const std::string& path) {
    std::vector<ItemIdentity> folders;
    // O_PATH needs no read permission on the folder, so the climb also passes folders we may not
    // list.
    FileDescriptor folder(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat st;
    if (!folder.IsOpen() || ::fstat(folder.Get(), &st) != 0) {
        return folders;
    }
    ItemIdentity current{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
    // ".." of a handle climbs the way the handle was reached: out of a bind mount too.
    for (;;) {
        FileDescriptor parent(::openat(folder.Get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!parent.IsOpen() || ::fstat(parent.Get(), &st) != 0) {
            break;
        }
        const ItemIdentity above{static_cast<uint64_t>(st.st_dev),
                                 static_cast<uint64_t>(st.st_ino)};
        if (above == current) {
            break;  // the root of everything is its own parent
        }
        folders.push_back(above);
        current = above;
        folder = std::move(parent);
    }
    return folders;
}

ItemStatus StatItem(const std::string& path, int* error) {
    return StatItemAt(AT_FDCWD, path, error);
}

ItemStatus StatItemAt(int folder, const std::string& name, int* error) {
    struct statx st;
    // An empty name: the open item itself.
    const int flags = AT_SYMLINK_NOFOLLOW | (name.empty() ? AT_EMPTY_PATH : 0);
    if (::statx(folder, name.c_str(), flags, STATX_BASIC_STATS | STATX_BTIME, &st) != 0) {
        if (error != nullptr) {
            *error = errno;
        }
        // The default ItemStatus, which Empty reads as kind Missing.
        return {};
    }
    if (error != nullptr) {
        *error = 0;
    }
    // Only the last component goes to AttributeBits, as the name the attributes are judged by.
    return StatusOf(NameOf(name), st);
}

int ReadLinkAt(int folder, const std::string& name, int64_t sizeHint, std::string& target) {
    // A link lengthened since its status was read fills the buffer: read it again, larger.
    target.assign(static_cast<size_t>(sizeHint > 0 ? sizeHint : 255) + 1, '\0');
    for (;;) {
        const ssize_t length = ::readlinkat(folder, name.c_str(), target.data(), target.size());
        if (length < 0) {
            return errno;
        }
        if (static_cast<size_t>(length) < target.size()) {
            target.resize(static_cast<size_t>(length));
            return 0;
        }
        target.resize(target.size() * 2);
    }
}

int SetPermissionBitsAt(int folder, const std::string& name, uint32_t mode) {
    // Without following a link: the C library refuses a link with EOPNOTSUPP.
    if (::fchmodat(folder, name.c_str(), mode & 07777, AT_SYMLINK_NOFOLLOW) == 0) {
        return 0;
    }
    // A link's bits cannot be changed this way; that refusal is reported as success and the link
    // is left as it is.
    return errno == EOPNOTSUPP ? 0 : errno;
}

int RemoveFileAt(int folder, const std::string& name) {
    return ::unlinkat(folder, name.c_str(), 0) == 0 ? 0 : errno;
}

TreeRemoval RemoveDirectoryTreeAt(int folder, const std::string& name, const std::string& fullPath,
                                  bool removeReadOnly, const KeepEntryFn& keep) {
    RemovalWalk walk{removeReadOnly, keep, {}};
    const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        walk.Fail(errno, fullPath);
        return walk.result;
    }
    // The top folder is removed only when Empty left it empty; kept entries or failures leave it
    // in place with the failures in the result.
    if (walk.Empty(fd, fullPath, {}) && ::unlinkat(folder, name.c_str(), AT_REMOVEDIR) != 0) {
        walk.Fail(errno, fullPath);
    }
    return walk.result;
}

FileTime FileClockNow() {
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return {static_cast<int64_t>(now.tv_sec), static_cast<uint32_t>(now.tv_nsec)};
}

std::string ErrorText(int error) {
    char buffer[256];
    // The GNU form of strerror_r returns the text itself, which may be a static string rather than
    // `buffer`.
    return ::strerror_r(error, buffer, sizeof buffer);
}

QString ErrorMessage(int error) {
    // The text is in the locale's 8-bit encoding, not necessarily UTF-8.
    return QString::fromLocal8Bit(ErrorText(error).c_str());
}

}  // namespace velmora
