#include "ui/droppeditems.h"

#include "engine/pathlists.h"
#include "platform/dirlisting.h"
#include "platform/fileio.h"
#include "platform/namecodec.h"

namespace velmora {

namespace {

bool IsFolder(const QString& path) {
    return IsExistingDirectory(EncodeName(path));
}

}  // namespace

DroppedItems CollectDropped(const QStringList& names) {
    DroppedItems dropped;
    for (QString name : names) {
        const qsizetype period = name.lastIndexOf(u'.');
        if (period > name.lastIndexOf(u'/') &&
            name.mid(period).compare(u".vmp", Qt::CaseInsensitive) == 0 &&
            FileExists(EncodeName(name))) {
            dropped.settingsFile = name;
            return dropped;
        }
        while (!name.isEmpty() && !IsFolder(name)) {
            const qsizetype slash = name.lastIndexOf(u'/');
            name = slash > 0 ? name.left(slash) : (slash == 0 && name.size() > 1 ? "/" : QString());
        }
        if (!name.isEmpty() && !dropped.directories.contains(name)) {
            dropped.directories.append(name);
        }
    }
    return dropped;
}

void AddDroppedDirectories(CompareJob& job, DropTarget target, const QStringList& directories,
                           bool replace) {
    JobTextLists source = SplitJobText(job.Source);
    JobTextLists targetLists = SplitJobText(job.Target);
    QStringList* destination = nullptr;
    switch (target) {
        case DropTarget::Sources:
            destination = &source.roots;
            break;
        case DropTarget::Targets:
            destination = &targetLists.roots;
            break;
        case DropTarget::ExcludedFromSource:
            destination = &source.excluded;
            break;
        case DropTarget::ExcludedFromTarget:
            destination = &targetLists.excluded;
            break;
    }
    if (replace) {
        destination->clear();
    }
    destination->append(directories);
    job.Source = JoinJobText(source.roots, source.excluded);
    job.Target = JoinJobText(targetLists.roots, targetLists.excluded);
}

}  // namespace velmora
