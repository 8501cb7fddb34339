#pragma once

#include <cstdint>
#include <string>

#include "platform/filetime.h"

namespace velmora {

// What is at a path, without following a link there.
enum class ItemKind { Missing, File, Symlink, Directory, Other };

struct ItemStatus {
    ItemKind kind = ItemKind::Missing;
    uint32_t mode = 0;  // st_mode
    int64_t size = 0;
    FileTime mtime;
    uint32_t attributes = 0;  // attribute bits (platform/attributes.h)
};

// lstat of the path; kind Missing (and `error` set) when it cannot be read.
ItemStatus StatItem(const std::string& path, int* error = nullptr);

// Sets the permission bits (mode & 07777); links are left alone. Returns 0 or errno.
int SetPermissionBits(const std::string& path, uint32_t mode);

// Creates one directory. Returns 0 or errno (EEXIST when something is there already).
int CreateDirectory(const std::string& path);

// Removes a file or a link (never what it points to). Returns 0 or errno.
int RemoveFileItem(const std::string& path);

// Removes a directory and everything in it. Links inside are removed as links and never
// followed, and the walk is done through open folder handles, so nothing outside the folder can
// be reached even if the tree changes meanwhile. Returns 0 or the errno of the first failure
// that kept the directory itself from going; read-only files are deleted only with
// `removeReadOnly` (else EACCES).
int RemoveDirectoryTree(const std::string& path, bool removeReadOnly);

// The system's text for an errno.
std::string ErrorText(int error);

}  // namespace velmora
