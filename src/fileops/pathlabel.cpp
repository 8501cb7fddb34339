/*
 * Shortens a path to fit a width measured by the callback, replacing leading folders with "..."
 * while keeping the last name.
 */
#include "fileops/pathlabel.h"

#include <QStringList>

namespace velmora {

QString SetPathLabel(const QString& path, int width,
                     const std::function<int(const QString&)>& textWidth) {
    if (textWidth(path) <= width) {
        return path;
    }
    const qsizetype lastSlash = path.lastIndexOf(u'/');
    if (lastSlash < 0) {
        return path;
    }
    const QString name = path.mid(lastSlash + 1);
    const bool absolute = path.startsWith(u'/');
    QStringList folders = path.left(lastSlash).split(u'/', Qt::SkipEmptyParts);
    // For "/a/b/file" the tries are "/.../b/file", then "/.../file"; if neither fits, the bare
    // name is returned even when it is too wide.
    while (!folders.isEmpty()) {
        folders.removeFirst();
        QStringList parts = {QStringLiteral("...")};
        parts += folders;
        parts += name;
        const QString shortened = (absolute ? QStringLiteral("/") : QString()) + parts.join(u'/');
        if (textWidth(shortened) <= width) {
            return shortened;
        }
    }
    return name;
}

}  // namespace velmora
