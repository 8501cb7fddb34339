#pragma once

#include <string>

namespace velmora {

// The file-system type of the mount that holds `path`, or of its nearest existing ancestor
// ("ext4", "vfat", "ntfs3", "fuseblk", "nfs", ...); empty when it cannot be found out.
// Reads /proc/self/mountinfo; thread-safe.
std::string FileSystemType(const std::string& path);

// The mount point of the file system that holds `path` (or its nearest existing ancestor);
// empty when it cannot be found out.
std::string MountPointOf(const std::string& path);

}  // namespace velmora
