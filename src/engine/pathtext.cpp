/*
 * Cuts path texts at their last "/"; FileName and Extension return views into the caller's text.
 */
#include "engine/pathtext.h"

namespace velmora {

QString ParentFolder(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash > 0) {
        return path.left(slash);
    }
    return slash == 0 && path.size() > 1 ? QStringLiteral("/") : QString();
}

QStringView FileName(QStringView path) {
    // With no "/", lastIndexOf gives -1, so the view starts at 0 and covers the whole path.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QStringView Extension(QStringView path) {
    const QStringView name = FileName(path);
    const qsizetype period = name.lastIndexOf(u'.');
    return period < 0 ? QStringView() : name.mid(period);
}

}  // namespace velmora
