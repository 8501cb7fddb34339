/*
 * Finds a data file by checking, in order, a folder beside the executable and the installed share
 * folder above it, and returns the first path where the file is found as a file.
 */
#include "platform/datafolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace velmora {

QStringList DataFolders(const QString& name) {
    const QString program = QCoreApplication::applicationDirPath();
    return {QDir::cleanPath(program + u'/' + name),
            QDir::cleanPath(program + QStringLiteral("/../share/velmora/") + name)};
}

QString FindDataFile(const QString& name, const QString& file) {
    for (const QString& folder : DataFolders(name)) {
        const QFileInfo candidate(folder + u'/' + file);
        if (candidate.isFile()) {
            return candidate.absoluteFilePath();
        }
    }
    return {};
}

}  // namespace velmora
