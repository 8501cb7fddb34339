#include "platform/readableitem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/fileitems.h"

namespace velmora {

namespace {

const char* TypeName(mode_t type) {
    switch (type) {
        case S_IFIFO:
            return "FIFO";
        case S_IFSOCK:
            return "socket";
        case S_IFCHR:
            return "character device";
        case S_IFBLK:
            return "block device";
        case S_IFDIR:
            return "directory";
        default:
            return "unknown type";
    }
}

}  // namespace

ReadableItem::ReadableItem(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) {
        m_error = errno;
        return;
    }
    if (S_ISLNK(st.st_mode)) {
        ReadLink(path, st.st_size);
    } else if (S_ISREG(st.st_mode)) {
        OpenRegularFile(path);
    } else {
        m_kind = ReadableKind::Special;
        m_type = st.st_mode & S_IFMT;
    }
}

void ReadableItem::OpenRegularFile(const std::string& path) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!file.IsOpen()) {
        if (errno == ELOOP) {
            // Replaced by a link since it was looked at: a link is read as a link.
            ReadLink(path, 0);
            return;
        }
        m_error = errno;
        return;
    }
    struct stat st;
    if (::fstat(file.Get(), &st) != 0) {
        m_error = errno;
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        m_kind = ReadableKind::Special;
        m_type = st.st_mode & S_IFMT;
        return;
    }
    // Reads of the regular file may wait as usual (a file system that is slow to answer).
    const int flags = ::fcntl(file.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        m_error = errno;
        return;
    }
    m_file = std::move(file);
    m_kind = ReadableKind::RegularFile;
}

void ReadableItem::ReadLink(const std::string& path, off_t sizeHint) {
    // st_size of a link is its length on most file systems, 0 on some: grow until it fits.
    std::string target(static_cast<size_t>(sizeHint > 0 ? sizeHint : 255) + 1, '\0');
    for (;;) {
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0) {
            m_error = errno;
            return;
        }
        if (static_cast<size_t>(length) < target.size()) {
            target.resize(static_cast<size_t>(length));
            break;
        }
        target.resize(target.size() * 2);
    }
    m_linkTarget = std::move(target);
    m_kind = ReadableKind::Symlink;
}

std::string ReadableItem::Reason() const {
    if (m_kind == ReadableKind::Special) {
        return std::string("Not a regular file (") + TypeName(m_type) + ")";
    }
    return m_error != 0 ? ErrorText(m_error) : std::string();
}

}  // namespace velmora
