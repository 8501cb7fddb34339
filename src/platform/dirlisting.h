#pragma once

#include <dirent.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/filetime.h"
#include "platform/itemidentity.h"

namespace velmora {

enum class EntryKind : uint8_t {
    File,       // a regular file
    Symlink,    // a symbolic link, never followed
    Directory,  // a real directory (not a link to one)
    Other,      // FIFO, socket or device: never opened, reading it could block
};

// One entry of a directory listing. `name` stays valid until the next call of Next().
struct DirEntry {
    std::string_view name;
    EntryKind kind = EntryKind::Other;
    FileTime mtime;     // modification time
    FileTime ctime;     // the last change of data, name or metadata
    int64_t size = 0;   // st_size of the entry itself (a link's own size)
    uint32_t mode = 0;  // st_mode
    ItemIdentity identity;
};

// Reads one directory with the entries' own status (lstat semantics), "." and ".." left out.
// The names are read first and their status is taken in inode order, which on a cold cache
// reads each inode table block once instead of jumping back and forth; the entries come in that
// order too. Not thread-safe; one reader per thread. The directory is closed by the destructor.
class DirectoryReader {
public:
    // `followLink`: whether a symbolic link at `path` itself may be followed (a root the user
    // named may be one); folders found in a walk are opened without it, so that a folder swapped
    // for a link after it was listed cannot lead the walk out of the tree.
    explicit DirectoryReader(const std::string& path, bool followLink = true);
    // Reads `name` in the open folder `folder` (any handle, O_PATH included) without following a
    // link there; "." reads the folder itself.
    DirectoryReader(int folder, const std::string& name);
    ~DirectoryReader();
    DirectoryReader(const DirectoryReader&) = delete;
    DirectoryReader& operator=(const DirectoryReader&) = delete;

    // errno of opening the directory, 0 when it is open.
    int OpenError() const { return m_openError; }
    // The next entry; false at the end of the listing or when reading failed (Error() says which).
    // An entry that vanished between listing and status is skipped; any other status failure
    // ends the listing with that error, since the directory's contents cannot be known.
    bool Next(DirEntry& entry);
    // errno of the failure that ended the listing; 0 after a complete listing.
    int Error() const { return m_error; }

private:
    struct Listed {
        uint64_t inode = 0;
        uint32_t nameOffset = 0;  // into m_names, each name ends with a zero byte
        unsigned char type = DT_UNKNOWN;
    };
    // Takes the descriptor of an open() (or its failure, -1 with errno set).
    void Open(int fd);
    // Reads the whole listing into m_listed, in inode order; false (m_error set) on a failure.
    bool ReadListing();

    DIR* m_dir = nullptr;
    int m_openError = 0;
    int m_error = 0;
    bool m_listingRead = false;
    std::string m_names;
    std::vector<Listed> m_listed;
    size_t m_next = 0;
};

// errno of opening `path` as a directory for reading, 0 when that works.
int ProbeDirectory(const std::string& path);

// True when `path` names a directory (following links, as a root typed by the user may be one).
bool IsExistingDirectory(const std::string& path);

}  // namespace velmora
