/*
 * Shortens a path so that a label can show it. SetPathLabel drops leading folders behind "..."
 * until the text, measured by the given function, fits the width. PathForLabel supplies that width
 * and a measurer taken from a label's font.
 */
#include "ui/labelpath.h"

#include <QLabel>
#include <QStringList>

#include "engine/pathtext.h"

namespace velmora {

QString SetPathLabel(const QString& path, int width,
                     const std::function<int(const QString&)>& textWidth) {
    // A path that already fits is returned unchanged. So is a path with no slash, since it has no
    // folders to drop, even when it is too wide.
    if (textWidth(path) <= width || !path.contains(u'/')) {
        return path;
    }
    const QString name = FileName(path).toString();
    const bool absolute = path.startsWith(u'/');
    // SkipEmptyParts drops the empty pieces between doubled slashes, so the rebuilt candidates use
    // single slashes. The leading slash is put back through `absolute`.
    QStringList folders = ParentFolder(path).split(u'/', Qt::SkipEmptyParts);
    while (!folders.isEmpty()) {
        // When the last folder has just been removed, the loop still tries "/.../name" once before
        // it falls back to the bare name.
        folders.removeFirst();
        QStringList parts = {QStringLiteral("...")};
        parts += folders;
        parts += name;
        const QString shortened = (absolute ? QStringLiteral("/") : QString()) + parts.join(u'/');
        if (textWidth(shortened) <= width) {
            return shortened;
        }
    }
    // Returned even when the bare name is wider than `width`; no characters are cut.
    return name;
}

QString PathForLabel(const QLabel* label, const QString& path) {
    const QFontMetrics metrics(label->font());
    // Before layout the label's width can be small, so its minimum width serves as a floor.
    const int width = std::max(label->width(), label->minimumWidth());
    return SetPathLabel(
        path, width, [&metrics](const QString& text) { return metrics.horizontalAdvance(text); });
}

}  // namespace velmora
