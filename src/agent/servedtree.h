#pragma once

#include <string>
#include <string_view>

#include "platform/descriptor.h"
#include "platform/treefolder.h"

namespace velmora::agent {

// The root the client asked for, opened once (links in its path followed, as the user named
// it); every folder below is reached from this handle one name at a time, never following a
// link, so a request cannot leave the tree even if the tree changes meanwhile.
class ServedTree {
public:
    // Opens `root`; 0 or the errno.
    int Serve(const std::string& root);
    bool IsServed() const { return m_root.IsOpen(); }

    // The folder at the tree path `path` ("" for the root). On failure `failedPath` holds the
    // tree path of the component that failed.
    TreeFolder OpenFolder(std::string_view path) const;

    // The root's absolute path with links resolved, for the trash's record of where an item was.
    const std::string& ResolvedRoot() const { return m_resolved; }
    int RootHandle() const { return m_root.Get(); }

private:
    FileDescriptor m_root;
    std::string m_resolved;
};

}  // namespace velmora::agent
