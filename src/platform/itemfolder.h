#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/filecopy.h"
#include "platform/fileitems.h"

namespace velmora {

// The content of an item being read: a regular file's bytes or a symbolic link's target text,
// as the item was when it was opened.
class ItemReader {
public:
    virtual ~ItemReader() = default;
    // The item as it was opened: kind File or Symlink.
    virtual const ItemStatus& Status() const = 0;
    // Fills up to `capacity` bytes of `buffer`; returns how many, 0 at the end, or -1 with
    // `error` set. The last bytes of the item come only once it is known that the item did not
    // change while it was read; a change is -1 with Changed() true.
    virtual int64_t Read(char* buffer, size_t capacity, int& error) = 0;
    virtual bool Changed() const = 0;
};

// The whole content of `reader` (a link's target text) in `text`: 0, or the errno of the read.
// Content that changed while it was read, or ended before its size, is ESTALE.
int ReadWhole(ItemReader& reader, std::string& text);

// What opening an item for reading found.
enum class ReadableKind {
    Unreadable,   // it could not be looked at or opened: `error` has the errno
    RegularFile,  // `reader` holds it open
    Symlink,      // never followed; `reader` gives its target text
    Special,      // a FIFO, socket, device or directory: left unopened
};

struct ReaderOpening {
    ReadableKind kind = ReadableKind::Unreadable;
    int error = 0;
    uint32_t type = 0;  // the S_IFMT bits of a special item
    std::unique_ptr<ItemReader> reader;

    bool IsReadable() const { return reader != nullptr; }
    // Why the content cannot be read: the system's text for the error, or for a special item
    // "Not a regular file (FIFO)" (socket, character device, block device, directory).
    QString Reason() const;
};

// A folder of a compared tree, on this machine or another one, opened for work on the items in
// it. Names are single components; "" is the folder itself where a call allows it. Errors are
// errno values; a lost connection to another machine is ENOTCONN.
class ItemFolder {
public:
    virtual ~ItemFolder() = default;
    // The item `name` as messages show it ("/data/x", "host:/data/x").
    virtual QString Location(const std::string& name) const = 0;
    // Tells folders apart within one command.
    virtual std::string Key() const = 0;
    // The item's own status, a link not followed; Missing (and `error` set) when there is none.
    virtual ItemStatus Stat(const std::string& name, int* error = nullptr) = 0;
    // Sets the permission bits (mode & 07777); a link is left alone.
    virtual int SetPermissionBits(const std::string& name, uint32_t mode) = 0;
    // Removes a file or link, never what a link points to.
    virtual int RemoveFile(const std::string& name) = 0;
    virtual int MoveToTrash(const std::string& name) = 0;
    // Removes the folder `name` with everything in it that `keep` lets go (fileitems.h);
    // `failedPath` of the result is as Location() shows it.
    virtual TreeRemoval RemoveTree(const std::string& name, bool removeReadOnly,
                                   const KeepEntryFn& keep) = 0;
    // The names of the temporaries that interrupted copies left here.
    virtual std::vector<std::string> CopyTemporaries() = 0;
    virtual ReaderOpening OpenReader(const std::string& name) = 0;
    // Puts the content of `source` at `name` atomically: a temporary beside it, renamed in place
    // only when complete and only while `checks.destination` agrees with what is there, with
    // the source's modification time and permission bits. A cancel, an error or a lost
    // connection leaves what was there and no temporary.
    virtual CopyResult Write(const std::string& name, ItemReader& source,
                             const CopyChecks& checks) = 0;
    // The folder's handle when it is on this machine, else -1.
    virtual int LocalHandle() const { return -1; }
};

// Writes `source` to `toName` in the local folder `toFolder` by ItemFolder::Write's rules.
CopyResult WriteFileAt(int toFolder, const std::string& toName, ItemReader& source,
                       const CopyChecks& checks);

// The result of opening a folder of a tree: `folder`, or why it could not be opened.
struct FolderOpening {
    std::unique_ptr<ItemFolder> folder;
    int error = 0;
    bool linkInPath = false;  // a component below the root is a symbolic link
    QString failedPath;       // the component that failed, as messages show it

    bool IsOpen() const { return folder != nullptr; }
};

// Copies the file or link `fromName` of `from` to `toName` of `to` (CopyFileAt's rules, across
// machines too). A source that changes while it is copied is copied once more.
CopyResult CopyBetween(ItemFolder& from, const std::string& fromName, ItemFolder& to,
                       const std::string& toName, const CopyChecks& checks);

// The first offset where the contents of `a` and `b` differ within `size` bytes (kNoDifference,
// or kComparisonStopped when `proceed` said no or reading failed).
int64_t FirstDifference(ItemReader& a, ItemReader& b, int64_t size, char* blockA, char* blockB,
                        int64_t blockSize, const std::function<bool()>& proceed);

}  // namespace velmora
