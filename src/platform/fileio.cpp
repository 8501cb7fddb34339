#include "platform/fileio.h"

#include "platform/copytemporary.h"
#include "platform/descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace velmora {

namespace {

constexpr size_t kBlock = 1 << 20;


std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

int RefusalOf(mode_t mode) {
    return S_ISDIR(mode) ? EISDIR : EINVAL;
}

// Back to blocking writes and reads once the open is known to be of a regular file.
bool ClearNonBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// A regular file for reading. Links are followed (a settings file may be a link to the one kept
// elsewhere), but a FIFO, socket or device is never opened: opening a FIFO waits for a writer.
// O_NONBLOCK keeps an item put in place of the file meanwhile from blocking the open.
FileDescriptor OpenRegularFile(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return FileDescriptor();
    }
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file.IsOpen() || ::fstat(file.Get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        !ClearNonBlocking(file.Get())) {
        return FileDescriptor();
    }
    return file;
}

// The names of the process's own descriptors: /dev/stdout, /dev/stderr, /dev/fd/N,
// /proc/self/fd/N, /proc/<pid>/fd/N.
bool IsProcessStream(const std::string& path) {
    if (path == "/dev/stdout" || path == "/dev/stderr" || path.rfind("/dev/fd/", 0) == 0) {
        return true;
    }
    if (path.rfind("/proc/", 0) != 0) {
        return false;
    }
    const size_t fd = path.find("/fd/", 6);
    return fd != std::string::npos && path.find('/', fd + 4) == std::string::npos &&
           path.find_first_not_of("0123456789", fd + 4) == std::string::npos;
}

// Where a link leads, read by hand when the target does not exist yet (realpath fails then):
// a settings file kept elsewhere is written there, the link stays.
std::string LinkTarget(const std::string& link) {
    char* resolved = ::realpath(link.c_str(), nullptr);
    if (resolved != nullptr) {
        std::string path = resolved;
        std::free(resolved);
        return path;
    }
    std::string target(4096, '\0');
    const ssize_t length = ::readlink(link.c_str(), target.data(), target.size() - 1);
    if (length <= 0) {
        return link;
    }
    target.resize(static_cast<size_t>(length));
    if (target.front() == '/') {
        return target;
    }
    return FolderOf(link) + "/" + target;
}

// Writes into what is at `path` without replacing it: a pipe, a FIFO with a reader, a terminal,
// or the file a shell redirected a stream to. A FIFO nobody reads is refused, not waited for.
// Writes every chunk the source gives; false (errno set) when a write fails.
bool WriteChunks(int fd, const ChunkSource& next) {
    std::string chunk;
    for (;;) {
        chunk.clear();
        if (!next(chunk)) {
            return true;
        }
        if (!WriteAll(fd, chunk.data(), chunk.size())) {
            return false;
        }
    }
}

// Writes a file's whole content into `fd`; false (errno set) when a write fails.
using WriteContent = std::function<bool(int fd)>;

int WriteInPlace(const std::string& path, const WriteContent& write, int flags) {
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | flags));
    if (!file.IsOpen()) {
        return errno;
    }
    struct stat st;
    if (::fstat(file.Get(), &st) != 0) {
        return errno;
    }
    if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode) && !S_ISCHR(st.st_mode) &&
        !S_ISSOCK(st.st_mode)) {
        return RefusalOf(st.st_mode);
    }
    if (!ClearNonBlocking(file.Get()) || !write(file.Get())) {
        return errno;
    }
    return file.Close() ? 0 : errno;
}

}  // namespace

int CheckReadableRegularFile(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        return errno;
    }
    if (!S_ISREG(st.st_mode)) {
        return RefusalOf(st.st_mode);
    }
    return ::access(path.c_str(), R_OK) == 0 ? 0 : errno;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    // A device or FIFO could give bytes for ever (/dev/zero) or never.
    const FileDescriptor fd = OpenRegularFile(path);
    if (fd.Get() < 0) {
        return false;
    }
    std::vector<char> block(64 * 1024);
    for (;;) {
        const ssize_t got = ::read(fd.Get(), block.data(), block.size());
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            bytes.clear();
            return false;
        }
        if (got == 0) {
            return true;
        }
        bytes.append(block.data(), static_cast<size_t>(got));
    }
}

namespace {

int WriteAtomically(const std::string& requested, const WriteContent& write) {
    if (requested.empty()) {
        return ENOENT;
    }
    // The standard streams and other descriptors of the process ("/dev/stdout", "/dev/fd/3")
    // are written where they lead, whatever that is: replacing a file behind them would lose
    // what is written.
    if (IsProcessStream(requested)) {
        return WriteInPlace(requested, write, O_APPEND);
    }
    // A link (a settings file kept elsewhere) stays a link: its target is replaced.
    std::string path = requested;
    struct stat link;
    if (::lstat(requested.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        path = LinkTarget(requested);
    }
    struct stat old;
    const bool exists = ::stat(path.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        // Only a regular file is replaced; a FIFO or a terminal takes the bytes in place.
        if (S_ISFIFO(old.st_mode) || S_ISCHR(old.st_mode)) {
            return WriteInPlace(path, write, 0);
        }
        return RefusalOf(old.st_mode);
    }
    // A file without write permission is not ours to replace, even where the folder would let
    // the rename through.
    if (exists && (old.st_mode & 0222) == 0) {
        return EACCES;
    }
    if (exists && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
        return errno;  // EACCES, or EROFS on a read-only file system
    }
    // Beside the file under a name of ours that stays within the length a name may have.
    const size_t slash = path.find_last_of('/');
    std::string temporary =
        (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) +
        CopyTemporaryTemplate(path.substr(slash + 1));
    FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.Get() < 0) {
        return errno;
    }
    mode_t mode = 0;
    if (exists) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    // Replacing another user's file (as root) leaves it theirs.
    if (exists && ::geteuid() == 0 && (old.st_uid != 0 || old.st_gid != 0)) {
        if (::fchown(fd.Get(), old.st_uid, old.st_gid) != 0) {
            const int error = errno;
            ::unlink(temporary.c_str());
            return error;
        }
    }
    int error = 0;
    if (::fchmod(fd.Get(), mode) != 0 || !write(fd.Get()) || ::fsync(fd.Get()) != 0 ||
        !fd.Close() || ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno != 0 ? errno : EIO;
        ::unlink(temporary.c_str());
        return error;
    }
    // Make the rename itself durable.
    FileDescriptor folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() >= 0) {
        ::fsync(folder.Get());
    }
    return 0;
}

}  // namespace

int WriteFileAtomically(const std::string& path, const std::string& bytes) {
    return WriteAtomically(path, [&](int fd) { return WriteAll(fd, bytes.data(), bytes.size()); });
}

int WriteFileAtomically(const std::string& path, const ChunkSource& next) {
    return WriteAtomically(path, [&](int fd) { return WriteChunks(fd, next); });
}

int OpenRegularFileForAppending(const std::string& path, mode_t mode) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        errno = RefusalOf(st.st_mode);
        return -1;
    }
    FileDescriptor file(
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, mode));
    if (!file.IsOpen() || ::fstat(file.Get(), &st) != 0) {
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        file.Close();
        errno = RefusalOf(st.st_mode);
        return -1;
    }
    return ClearNonBlocking(file.Get()) ? file.Release() : -1;
}

int64_t FirstDifference(int first, int second, int64_t size, char* blockA, char* blockB,
                        size_t blockSize, const std::function<bool()>& afterBlock) {
    int64_t remaining = size;
    while (remaining > 0) {
        const int64_t blockStart = size - remaining;
        const ssize_t n = ReadFully(first, blockA, blockSize);
        const ssize_t m = n <= 0 ? 0 : ReadFully(second, blockB, static_cast<size_t>(n));
        if (n <= 0 || n != m) {
            // A length difference, or `first` ended early: they differ where the shorter stopped.
            return blockStart + std::max<ssize_t>(0, std::min(n, m));
        }
        if (std::memcmp(blockA, blockB, static_cast<size_t>(n)) != 0) {
            ssize_t at = 0;
            while (blockA[at] == blockB[at]) {
                ++at;
            }
            return blockStart + at;
        }
        remaining -= n;
        if (afterBlock && !afterBlock()) {
            return remaining == 0 ? kNoDifference : kComparisonStopped;
        }
    }
    return kNoDifference;
}

bool FilesIdentical(const std::string& first, const std::string& second) {
    const FileDescriptor a = OpenRegularFile(first);
    const FileDescriptor b = OpenRegularFile(second);
    struct stat sa;
    struct stat sb;
    if (!a.IsOpen() || !b.IsOpen() || ::fstat(a.Get(), &sa) != 0 || ::fstat(b.Get(), &sb) != 0 ||
        sa.st_size != sb.st_size) {
        return false;
    }
    std::vector<char> blockA(kBlock);
    std::vector<char> blockB(kBlock);
    return FirstDifference(a.Get(), b.Get(), sa.st_size, blockA.data(), blockB.data(), kBlock,
                           nullptr) == kNoDifference;
}

std::string MakeTemporaryFile(const std::string& prefix, const std::string& suffix) {
    const char* folder = std::getenv("TMPDIR");
    std::string path = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/" +
                       prefix + "XXXXXX" + suffix;
    const int fd = ::mkostemps(path.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    if (fd < 0) {
        return {};
    }
    ::close(fd);
    return path;
}

bool RemoveFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

bool FileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool MakeDirectory(const std::string& path) {
    return ::mkdir(path.c_str(), 0777) == 0 || errno == EEXIST;
}

}  // namespace velmora
