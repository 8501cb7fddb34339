#pragma once

#include <QStringList>

namespace velmora {

// The folders to open, in the order they open: sorted with case ignored (the user's collation),
// and only identical paths merged, since "Docs" and "docs" can be two folders.
QStringList SortedDirectories(const QStringList& directories);

}  // namespace velmora
