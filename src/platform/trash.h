#pragma once

#include <string>

namespace velmora {

// Moves a file, link or directory to the desktop's trash (the freedesktop.org Trash layout):
// $XDG_DATA_HOME/Trash (default ~/.local/share/Trash) when the item is on the same file system,
// else the mount's .Trash/$UID (a sticky, non-link .Trash folder) or .Trash-$UID. An info file
// with the original path and the deletion date is written first, then the item is renamed into
// files/. The item is `name` in the open folder `folder` (so no link on the way is followed);
// `path` is its full path as the info file records it. Returns 0 or errno (EXDEV when no trash
// on the item's file system can be used).
int MoveToTrash(int folder, const std::string& name, const std::string& path);

}  // namespace velmora
