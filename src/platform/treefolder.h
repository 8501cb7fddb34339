#pragma once

#include <string>

#include "platform/descriptor.h"

namespace velmora {

// A folder of a compared tree, reached from the tree's root one component at a time through
// folder handles opened with O_NOFOLLOW. The root may itself be a link (the user named it);
// below it no link is ever followed, so neither a link inside the tree nor a folder swapped for
// a link during a run can lead an operation outside the tree.
struct TreeFolder {
    FileDescriptor handle;    // an O_PATH handle of the folder; open when `error` is 0
    int error = 0;            // errno of the failure
    bool linkInPath = false;  // the failure: a component below the root is a symbolic link
    std::string failedPath;   // the full path of the component that failed

    bool IsOpen() const { return error == 0; }
};

// Opens root/relative ("" for the root itself). With `create`, missing folders are made on the
// way, parents first, the root's own included. A component that is a symbolic link fails with
// `linkInPath`; one that is a file fails with ENOTDIR.
TreeFolder OpenTreeFolder(const std::string& root, const std::string& relative, bool create);

// The same below a root already open as `root` (an O_PATH folder handle, which the result owns
// when `relative` is empty); `rootPath` names the root in `failedPath`.
TreeFolder OpenTreeFolderBelow(FileDescriptor root, const std::string& rootPath,
                               const std::string& relative, bool create);

// The path of an open handle for calls that take no folder handle (e.g. a chmod of an O_PATH
// handle): "/proc/self/fd/N".
std::string HandlePath(int fd);

}  // namespace velmora
