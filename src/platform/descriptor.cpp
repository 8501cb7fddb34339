/*
 * Owns a file descriptor that is closed on destruction or move-assignment. It also gives read and
 * write loops that retry interrupted calls and short transfers until the count is done, or until
 * an error or the end of the file stops them.
 */
#include "platform/descriptor.h"

#include <unistd.h>

#include <cerrno>

namespace velmora {

FileDescriptor::~FileDescriptor() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    // Without this check, self-assignment would close the descriptor and then keep its stale
    // number.
    if (this != &other) {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        m_fd = other.Release();
    }
    return *this;
}

bool FileDescriptor::Close() {
    // Releasing first leaves the object empty whatever close returns, so the destructor never
    // closes the number twice; on an empty object close(-1) fails and this returns false.
    return ::close(Release()) == 0;
}

ssize_t ReadFully(int fd, char* buffer, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, buffer + done, size - done);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

}  // namespace velmora
