#pragma once

#include <sys/types.h>

#include <cstddef>
#include <utility>

namespace velmora {

// An open file descriptor, closed when the object goes.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(other.Release()) {}
    // Closes the descriptor held so far.
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;

    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    int Release() { return std::exchange(m_fd, -1); }
    // Closes now and tells whether that worked (a late write error shows up here).
    bool Close();

private:
    int m_fd;
};

// Reads up to `size` bytes, fewer only at the end of the file; -1 on an error (errno set).
ssize_t ReadFully(int fd, char* buffer, size_t size);
// Writes all `size` bytes; false on an error (errno set).
bool WriteAll(int fd, const char* data, size_t size);

}  // namespace velmora
