/*
 * Opens a folder of a tree by walking from the root one component at a time. OpenTreeFolder opens
 * the root following links, and with create makes it, then OpenTreeFolderBelow replaces the handle
 * with each next component opened with O_NOFOLLOW, making missing ones when asked. On failure the
 * result carries errno, the path up to the failed component and an empty handle.
 */
#include "platform/treefolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string_view>
#include <utility>

namespace velmora {

namespace {

constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

std::string Joined(const std::string& root, std::string_view relative) {
    std::string path = root;
    if (!relative.empty()) {
        // Avoids a double slash: root "/" with "a/b" gives "/a/b".
        if (path.empty() || path.back() != '/') {
            path.push_back('/');
        }
        path.append(relative);
    }
    return path;
}

// Makes the root the user named and its missing parents, links on its way followed as the
// user's path says. A failure shows when the root is opened.
void MakeRoot(const std::string& root) {
    std::error_code ignored;
    std::filesystem::create_directories(root, ignored);
}

bool IsLinkAt(int folder, const std::string& name) {
    struct stat st;
    return ::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

}  // namespace

TreeFolder OpenTreeFolder(const std::string& root, const std::string& relative, bool create) {
    const char* rootPath = root.empty() ? "/" : root.c_str();
    FileDescriptor rootHandle(::open(rootPath, kFolderFlags));
    // Only a missing root is made; any other failure to open it is reported as it is.
    if (!rootHandle.IsOpen() && errno == ENOENT && create) {
        MakeRoot(root);
        rootHandle = FileDescriptor(::open(rootPath, kFolderFlags));
    }
    if (!rootHandle.IsOpen()) {
        TreeFolder result;
        result.error = errno;
        result.failedPath = root;
        return result;
    }
    return OpenTreeFolderBelow(std::move(rootHandle), root, relative, create);
}

TreeFolder OpenTreeFolderBelow(FileDescriptor root, const std::string& rootPath,
                               const std::string& relative, bool create) {
    TreeFolder result;
    result.handle = std::move(root);
    size_t start = 0;
    while (start < relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos) {
            end = relative.size();
        }
        const std::string name = relative.substr(start, end - start);
        // upTo covers the relative path through this component, for failedPath: for "a/b/c"
        // failing at b it is "a/b".
        const std::string_view upTo(relative.data(), end);
        start = end + 1;
        // Empty components (from "a//b" or a leading or trailing slash) and "." are skipped.
        if (name.empty() || name == ".") {
            continue;
        }
        const int parent = result.handle.Get();
        int fd = ::openat(parent, name.c_str(), kFolderFlags | O_NOFOLLOW);
        if (fd < 0 && errno == ENOENT && create) {
            // Another process may make it at the same moment: that is as good.
            if (::mkdirat(parent, name.c_str(), 0777) != 0 && errno != EEXIST) {
                result.error = errno;
                result.failedPath = Joined(rootPath, upTo);
                result.handle = FileDescriptor();
                return result;
            }
            fd = ::openat(parent, name.c_str(), kFolderFlags | O_NOFOLLOW);
        }
        if (fd < 0) {
            result.error = errno;
            // With O_NOFOLLOW and O_DIRECTORY a link fails with ENOTDIR or ELOOP. linkInPath is
            // set only when an lstat-style check confirms a link, so a plain file reports ENOTDIR
            // alone.
            result.linkInPath = (errno == ENOTDIR || errno == ELOOP) && IsLinkAt(parent, name);
            result.failedPath = Joined(rootPath, upTo);
            result.handle = FileDescriptor();
            return result;
        }
        result.handle = FileDescriptor(fd);
    }
    return result;
}

std::string HandlePath(int fd) {
    // The path is valid only inside this process, and only while fd stays open.
    return "/proc/self/fd/" + std::to_string(fd);
}

}  // namespace velmora
