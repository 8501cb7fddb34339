#include "platform/filecopy.h"

#include "platform/descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>
#include <vector>

namespace velmora {

namespace {

constexpr size_t kChunk = 8 << 20;  // progress and cancel are checked between chunks

// A name in the destination's folder that no listing of the tree takes for a real item.
std::string TemporaryNameFor(const std::string& destination) {
    const size_t slash = destination.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : destination.substr(0, slash + 1);
    const std::string name =
        slash == std::string::npos ? destination : destination.substr(slash + 1);
    return folder + "." + name.substr(0, 200) + ".velmora-XXXXXX";
}

// Data by copy_file_range (in-kernel, reflinks where the file system can), else read/write.
int CopyData(int from, int to, int64_t total, const CopyProgressFn& progress) {
    int64_t copied = 0;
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
            buffer.resize(std::min(want, size_t{1} << 20));
            done = ::read(from, buffer.data(), buffer.size());
            if (done > 0) {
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
            break;  // the file shrank while it was copied: what is there is copied
        }
        copied += done;
        if (progress && !progress(copied, total)) {
            return ECANCELED;
        }
    }
    return 0;
}

int CopySymlink(const std::string& source, const std::string& destination, const struct stat& st) {
    std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 256) + 1, '\0');
    const ssize_t length = ::readlink(source.c_str(), target.data(), target.size());
    if (length < 0) {
        return errno;
    }
    target.resize(static_cast<size_t>(length));
    // mkstemp gives a unique name; the link takes the place of the file it made.
    std::string temporary = TemporaryNameFor(destination);
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    ::close(fd);
    ::unlink(temporary.c_str());
    if (::symlink(target.c_str(), temporary.c_str()) != 0) {
        return errno;
    }
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::utimensat(AT_FDCWD, temporary.c_str(), times, AT_SYMLINK_NOFOLLOW);
    if (::rename(temporary.c_str(), destination.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return error;
    }
    return 0;
}

}  // namespace

int CopyFileAtomically(const std::string& source, const std::string& destination,
                       const CopyProgressFn& progress) {
    struct stat st;
    if (::lstat(source.c_str(), &st) != 0) {
        return errno;
    }
    if (S_ISLNK(st.st_mode)) {
        return CopySymlink(source, destination, st);
    }
    if (!S_ISREG(st.st_mode)) {
        return S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    }
    FileDescriptor from(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (from.Get() < 0) {
        return errno;
    }
    if (::fstat(from.Get(), &st) != 0) {
        return errno;
    }
    std::string temporary = TemporaryNameFor(destination);
    FileDescriptor to(::mkostemp(temporary.data(), O_CLOEXEC));
    if (to.Get() < 0) {
        return errno;
    }
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    int error = CopyData(from.Get(), to.Get(), st.st_size, progress);
    if (error == 0 && ::fchmod(to.Get(), st.st_mode & 07777) != 0) {
        error = errno;
    }
    if (error == 0 && ::futimens(to.Get(), times) != 0) {
        error = errno;
    }
    // close() reports late write errors (a full disk on some file systems).
    if (error == 0 && ::close(to.Release()) != 0) {
        error = errno;
    }
    if (error == 0 && ::rename(temporary.c_str(), destination.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
    }
    return error;
}

}  // namespace velmora
