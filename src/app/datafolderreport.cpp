#include "app/datafolderreport.h"

#include <QFileInfo>
#include <QStringList>

#include "ui/helptopic.h"
#include "ui/visualstyles.h"

namespace velmora {

namespace {

QString Lines(const QString& name, const QStringList& folders) {
    if (folders.isEmpty()) {
        return name + QStringLiteral(": not found\n");
    }
    QString lines;
    for (const QString& folder : folders) {
        lines += name + QStringLiteral(": ") + folder + u'\n';
    }
    return lines;
}

}  // namespace

QString DataFolderReport() {
    // The help is opened from the first folder with an index page; style sheets are offered
    // from every folder that exists.
    QStringList help;
    const QString index = HelpIndexPage();
    if (!index.isEmpty()) {
        help.append(QFileInfo(index).absolutePath());
    }
    QStringList styles;
    for (const QString& folder : StyleFolders()) {
        if (QFileInfo(folder).isDir()) {
            styles.append(folder);
        }
    }
    return Lines(QStringLiteral("help"), help) + Lines(QStringLiteral("styles"), styles);
}

}  // namespace velmora
