#include "platform/fileitems.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/attributes.h"

namespace velmora {

namespace {

ItemKind KindOf(mode_t mode) {
    if (S_ISREG(mode))
        return ItemKind::File;
    if (S_ISLNK(mode))
        return ItemKind::Symlink;
    if (S_ISDIR(mode))
        return ItemKind::Directory;
    return ItemKind::Other;
}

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

std::string NameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Empties the directory open as `fd` (which this function closes) and reports the first error.
int EmptyDirectory(int fd, bool removeReadOnly) {
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    int firstError = 0;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            if (errno != 0 && firstError == 0) {
                firstError = errno;
            }
            break;
        }
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) {
            continue;
        }
        struct stat st;
        if (::fstatat(::dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT && firstError == 0) {
                firstError = errno;
            }
            continue;
        }
        int error = 0;
        if (S_ISDIR(st.st_mode)) {
            const int child =
                ::openat(::dirfd(dir), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            error = child < 0 ? errno : EmptyDirectory(child, removeReadOnly);
            if (error == 0 && ::unlinkat(::dirfd(dir), name, AT_REMOVEDIR) != 0) {
                error = errno;
            }
        } else if (!removeReadOnly && !S_ISLNK(st.st_mode) && (st.st_mode & S_IWUSR) == 0) {
            error = EACCES;
        } else if (::unlinkat(::dirfd(dir), name, 0) != 0) {
            error = errno;
        }
        if (error != 0 && error != ENOENT && firstError == 0) {
            firstError = error;
        }
    }
    ::closedir(dir);
    return firstError;
}

}  // namespace

ItemStatus StatItem(const std::string& path, int* error) {
    ItemStatus status;
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) {
        if (error != nullptr) {
            *error = errno;
        }
        return status;
    }
    status.kind = KindOf(st.st_mode);
    status.mode = st.st_mode;
    status.size = st.st_size;
    status.mtime = {static_cast<int64_t>(st.st_mtim.tv_sec),
                    static_cast<uint32_t>(st.st_mtim.tv_nsec)};
    status.attributes = AttributeBits(NameOf(path), EntryKindOf(status.kind), st.st_mode);
    if (error != nullptr) {
        *error = 0;
    }
    return status;
}

int SetPermissionBits(const std::string& path, uint32_t mode) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) {
        return errno;
    }
    if (S_ISLNK(st.st_mode)) {
        return 0;
    }
    return ::chmod(path.c_str(), mode & 07777) == 0 ? 0 : errno;
}

int CreateDirectory(const std::string& path) {
    return ::mkdir(path.c_str(), 0777) == 0 ? 0 : errno;
}

int RemoveFileItem(const std::string& path) {
    return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

int RemoveDirectoryTree(const std::string& path, bool removeReadOnly) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    const int contents = EmptyDirectory(fd, removeReadOnly);
    if (::rmdir(path.c_str()) == 0) {
        return 0;
    }
    const int error = errno;
    return contents != 0 ? contents : error;
}

std::string ErrorText(int error) {
    char buffer[256];
    return ::strerror_r(error, buffer, sizeof buffer);
}

}  // namespace velmora
