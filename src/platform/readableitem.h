#pragma once

#include <sys/types.h>

#include <string>

#include "platform/descriptor.h"

namespace velmora {

// What was found at a path whose content is to be read.
enum class ReadableKind {
    Unreadable,   // it could not be looked at or opened: Error() has the errno
    RegularFile,  // open for reading: Descriptor()
    Symlink,      // never followed; its content is its target text: LinkTarget()
    Special,      // a FIFO, socket, device or directory: left unopened
};

// One item opened to compare its content, without following a link at the path and without
// ever blocking: opening a FIFO waits for a writer and reading a device may never end, so
// those are never opened. The path is looked at first; should the item be replaced before it
// is opened, O_NOFOLLOW and O_NONBLOCK keep the open from following a new link or waiting on a
// new FIFO, and the opened file's own status decides. Any thread; holds the file open.
class ReadableItem {
public:
    explicit ReadableItem(const std::string& path);

    ReadableKind Kind() const { return m_kind; }
    bool IsReadable() const {
        return m_kind == ReadableKind::RegularFile || m_kind == ReadableKind::Symlink;
    }
    int Error() const { return m_error; }
    int Descriptor() const { return m_file.Get(); }
    const std::string& LinkTarget() const { return m_linkTarget; }
    // Why the content cannot be read: the system's text for the error, or for a special item
    // "Not a regular file (FIFO)" (socket, character device, block device, directory).
    std::string Reason() const;

private:
    void ReadLink(const std::string& path, off_t sizeHint);
    void OpenRegularFile(const std::string& path);

    ReadableKind m_kind = ReadableKind::Unreadable;
    int m_error = 0;
    mode_t m_type = 0;  // the S_IFMT bits of a special item
    FileDescriptor m_file;
    std::string m_linkTarget;
};

}  // namespace velmora
