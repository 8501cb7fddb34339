#pragma once

#include <string>
#include <string_view>

namespace velmora::remote {

// Paths below a served root, as they travel: bytes, relative to the root, "" for the root
// itself, names joined by single "/". Nothing else is ever taken for one, so no path can leave
// the root or name something twice.

// True for a single name: not empty, no "/" or NUL byte, not "." or "..".
bool IsTreeName(std::string_view name);

// True for "" or names (IsTreeName) joined by "/": no leading, trailing or doubled "/".
bool IsTreePath(std::string_view path);

// The folder part of a tree path ("" for a name at the root) and its last name.
std::string_view ParentOfTreePath(std::string_view path);
std::string_view NameOfTreePath(std::string_view path);

// `folder` + "/" + `name`, or `name` alone at the root.
std::string JoinTreePath(std::string_view folder, std::string_view name);

}  // namespace velmora::remote
