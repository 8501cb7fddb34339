/*
 * Turns a drop on the main window into job data. CollectDropped sorts the dropped names into
 * either one settings file or a list of folders. AddDroppedDirectories splits the job's Source and
 * Target texts into root and excluded lists, edits one of the four lists, and joins both texts
 * back. Both texts are therefore rewritten even when only one list changed.
 */
#include "ui/droppeditems.h"

#include "engine/pathlists.h"
#include "engine/pathtext.h"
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
        if (Extension(name).compare(u".vmp", Qt::CaseInsensitive) == 0 &&
            FileExists(EncodeName(name))) {
            dropped.settingsFile = name;
            return dropped;
        }
        // Walks up one parent at a time. For example, a dropped file /a/b/c.txt gives /a/b when
        // that folder exists. A name with no existing ancestor ends empty and is skipped.
        while (!name.isEmpty() && !IsFolder(name)) {
            name = ParentFolder(name);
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
    // Only the chosen list loses its old entries; the other three lists keep theirs.
    if (replace) {
        destination->clear();
    }
    destination->append(directories);
    job.Source = JoinJobText(source.roots, source.excluded);
    job.Target = JoinJobText(targetLists.roots, targetLists.excluded);
}

}  // namespace velmora
