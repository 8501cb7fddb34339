/*
 * Opens the served root once, keeps its handle and its resolved path, and gives each folder
 * request a copy of that handle to walk down from.
 */
#include "agent/servedtree.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

namespace velmora::agent {

int ServedTree::Serve(const std::string& root) {
    // The members change only after both the open and realpath succeed, so a failed Serve leaves
    // any root served earlier in place.
    FileDescriptor handle(::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!handle.IsOpen()) {
        return errno;
    }
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(root.c_str(), nullptr),
                                                               &std::free);
    if (!resolved) {
        return errno;
    }
    m_root = std::move(handle);
    m_resolved = resolved.get();
    return 0;
}

TreeFolder ServedTree::OpenFolder(std::string_view path) const {
    // The walk below is given its own copy to own, so m_root stays open for later requests.
    FileDescriptor root(::fcntl(m_root.Get(), F_DUPFD_CLOEXEC, 0));
    if (!root.IsOpen()) {
        TreeFolder failed;
        failed.error = errno;
        return failed;
    }
    // With an empty root path the failed component comes back as "/" + its tree path.
    TreeFolder folder = OpenTreeFolderBelow(std::move(root), {}, std::string(path), false);
    // Strips that slash so failedPath reads like the path asked for, e.g. "/a/b" becomes "a/b".
    if (!folder.IsOpen() && !folder.failedPath.empty() && folder.failedPath.front() == '/') {
        folder.failedPath.erase(0, 1);
    }
    return folder;
}

}  // namespace velmora::agent
