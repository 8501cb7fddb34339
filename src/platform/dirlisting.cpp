/*
 * Lists a directory in two passes. ReadListing stores every name with its inode and sorts the
 * entries by inode; each Next call then takes one entry's own status with fstatat, relative to the
 * open directory. The listing is read lazily on the first Next, and the reader keeps the open
 * error, the listing error and the read position. ProbeDirectory and IsExistingDirectory check a
 * path on their own.
 */
#include "platform/dirlisting.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace velmora {

namespace {

EntryKind KindOfMode(mode_t mode) {
    if (S_ISREG(mode)) {
        return EntryKind::File;
    }
    if (S_ISLNK(mode)) {
        return EntryKind::Symlink;
    }
    if (S_ISDIR(mode)) {
        return EntryKind::Directory;
    }
    return EntryKind::Other;
}

// Entries of these types get no status call. DT_UNKNOWN falls through to fstatat and KindOfMode.
bool IsSpecialType(unsigned char type) {
    return type == DT_FIFO || type == DT_SOCK || type == DT_CHR || type == DT_BLK;
}

}  // namespace

DirectoryReader::DirectoryReader(const std::string& path, bool followLink) {
    Open(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW)));
}

DirectoryReader::DirectoryReader(int folder, const std::string& name) {
    Open(::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW));
}

void DirectoryReader::Open(int fd) {
    if (fd < 0) {
        m_openError = errno;
        return;
    }
    m_dir = ::fdopendir(fd);
    // fdopendir took no ownership when it failed, so the descriptor is closed here.
    if (m_dir == nullptr) {
        m_openError = errno;
        ::close(fd);
    }
}

DirectoryReader::~DirectoryReader() {
    if (m_dir != nullptr) {
        ::closedir(m_dir);
    }
}

bool DirectoryReader::ReadListing() {
    m_listingRead = true;
    for (;;) {
        // readdir returns null both at the end and on an error; only a nonzero errno after this
        // reset tells the two apart.
        errno = 0;
        const dirent* d = ::readdir(m_dir);
        if (d == nullptr) {
            m_error = errno;
            break;
        }
        const char* name = d->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) {
            continue;
        }
        // nameOffset is the size before appending, where this name starts; the zero byte that
        // follows lets Next read it back as a C string.
        m_listed.push_back(
            {static_cast<uint64_t>(d->d_ino), static_cast<uint32_t>(m_names.size()), d->d_type});
        m_names.append(name).push_back('\0');
    }
    // A partial listing is dropped, so Next reports the failure instead of a shortened folder.
    if (m_error != 0) {
        m_listed.clear();
        return false;
    }
    std::sort(m_listed.begin(), m_listed.end(),
              [](const Listed& a, const Listed& b) { return a.inode < b.inode; });
    return true;
}

bool DirectoryReader::Next(DirEntry& entry) {
    // The listing is read once, on the first call; after a failure every later call returns false
    // at once.
    if (m_dir == nullptr || m_error != 0 || (!m_listingRead && !ReadListing())) {
        return false;
    }
    while (m_next < m_listed.size()) {
        const Listed& listed = m_listed[m_next++];
        const char* name = m_names.data() + listed.nameOffset;
        entry.name = std::string_view(name);
        if (IsSpecialType(listed.type)) {
            entry.kind = EntryKind::Other;
            entry.mtime = {};
            entry.ctime = {};
            entry.size = 0;
            entry.mode = 0;
            return true;
        }
        struct stat st;
        if (::fstatat(::dirfd(m_dir), name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT) {
                continue;
            }
            m_error = errno;
            return false;
        }
        entry.kind = KindOfMode(st.st_mode);
        entry.mtime = {static_cast<int64_t>(st.st_mtim.tv_sec),
                       static_cast<uint32_t>(st.st_mtim.tv_nsec)};
        entry.ctime = {static_cast<int64_t>(st.st_ctim.tv_sec),
                       static_cast<uint32_t>(st.st_ctim.tv_nsec)};
        entry.size = static_cast<int64_t>(st.st_size);
        entry.mode = static_cast<uint32_t>(st.st_mode);
        entry.identity = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
        return true;
    }
    return false;
}

int ProbeDirectory(const std::string& path) {
    // Opened without O_NOFOLLOW, so a link to a folder probes the folder it points to.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    ::close(fd);
    return 0;
}

bool IsExistingDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace velmora
