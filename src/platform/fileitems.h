#pragma once

#include <cerrno>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "platform/dirlisting.h"
#include "platform/filetime.h"
#include "platform/itemidentity.h"

namespace velmora {

// What is at a path, without following a link there.
enum class ItemKind { Missing, File, Symlink, Directory, Other };

struct ItemStatus {
    ItemKind kind = ItemKind::Missing;
    uint32_t mode = 0;  // st_mode
    int64_t size = 0;
    FileTime mtime;
    FileTime ctime;                 // the last change of data, name or metadata
    std::optional<FileTime> birth;  // when the file system records it
    ItemIdentity identity;
    uint32_t attributes = 0;  // attribute bits (platform/attributes.h)
};

// The listing's kind of an item of that kind.
EntryKind EntryKindOf(ItemKind kind);

// The identity of the folder at `path`, links followed (a root the user named may be one).
std::optional<ItemIdentity> FolderIdentity(const std::string& path);

// The identities of the folders that hold the folder at `path` (links on the way followed, as the
// path reads), the nearest first, up to the root of everything; empty when it cannot be opened.
std::vector<ItemIdentity> EnclosingFolders(const std::string& path);

// lstat of the path; kind Missing (and `error` set) when it cannot be read.
ItemStatus StatItem(const std::string& path, int* error = nullptr);
// The same for `name` in an open folder (any handle, O_PATH included); an empty name stats the
// open item itself.
ItemStatus StatItemAt(int folder, const std::string& name, int* error = nullptr);

// The target text of the link `name` in `folder` into `target` (`sizeHint`: its st_size, which
// some file systems leave 0). Returns 0 or errno.
int ReadLinkAt(int folder, const std::string& name, int64_t sizeHint, std::string& target);

// Sets the permission bits (mode & 07777) of `name` in `folder`; a link is left alone.
// Returns 0 or errno.
int SetPermissionBitsAt(int folder, const std::string& name, uint32_t mode);

// Removes the file or link `name` in `folder` (never what a link points to). 0 or errno.
int RemoveFileAt(int folder, const std::string& name);

// Decides for each entry inside a folder being removed whether it stays: its path relative to
// the removed folder and its status. A folder that stays is not entered.
using KeepEntryFn = std::function<bool(const std::string& relativePath, const ItemStatus& status)>;

struct TreeRemoval {
    int error = 0;           // errno of the first failure; 0 when nothing failed
    std::string failedPath;  // the full path of that failure
    bool kept = false;       // entries stayed on purpose (`keep`), so the folder stays too
    bool Removed() const { return error == 0 && !kept; }
    // Keeps the first failure; an item already gone is none.
    void Fail(int failure, std::string path) {
        if (failure != 0 && failure != ENOENT && error == 0) {
            error = failure;
            failedPath = std::move(path);
        }
    }
};

// Removes the folder `name` in `folder` with everything in it that `keep` lets go. Links inside
// are removed as links; the walk goes through folder handles opened without following links,
// so nothing outside can be reached even if the tree changes meanwhile. Read-only files are
// deleted only with `removeReadOnly` (else EACCES). `fullPath` names the folder in errors.
TreeRemoval RemoveDirectoryTreeAt(int folder, const std::string& name, const std::string& fullPath,
                                  bool removeReadOnly, const KeepEntryFn& keep);

// The coarse wall clock, the one the kernel stamps files with: an entry changed after this
// moment never carries an earlier change time.
FileTime FileClockNow();

// The system's text for an errno.
std::string ErrorText(int error);
// The same as the program's text, for messages.
QString ErrorMessage(int error);

}  // namespace velmora
