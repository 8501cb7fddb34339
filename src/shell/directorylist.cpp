#include "shell/directorylist.h"

#include <algorithm>

#include "engine/unicodestringi.h"

namespace velmora {

QStringList SortedDirectories(const QStringList& directories) {
    const UnicodeStringI& collation = UnicodeStringI::Instance();
    QStringList sorted = directories;
    // Equal without case: the exact text decides, so identical paths end up side by side.
    std::sort(sorted.begin(), sorted.end(), [&](const QString& a, const QString& b) {
        const int order = collation.Compare(a, b);
        return order != 0 ? order < 0 : a < b;
    });
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    return sorted;
}

}  // namespace velmora
