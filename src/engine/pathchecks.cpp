/*
 * Path tests used before a scan: moving a path from one side's roots to the other's, and deciding
 * whether excluded entries count as present, with remote roots recognized by parsing them as side
 * roots.
 */
#include "engine/pathchecks.h"

#include "engine/unicodestringi.h"
#include "platform/dirlisting.h"
#include "platform/namecodec.h"
#include "platform/remote/sideroot.h"

namespace velmora {

QString CounterpartPath(const QString& path, const QStringList& ownRoots,
                        const QStringList& otherRoots) {
    for (qsizetype i = 0; i < ownRoots.size(); ++i) {
        const QString& root = ownRoots[i];
        if (UnicodeStringI::Instance().StartsWith(path, root)) {
            // A root with no counterpart at its position maps the path to its bare remainder after
            // the root.
            const QString other = i < otherRoots.size() ? otherRoots[i] : QString();
            return other + path.mid(root.size());
        }
    }
    return path;
}

bool ExcludedEntryPresent(const QString& entry, bool dirExists) {
    if (!dirExists || entry.contains(u'*') || entry.contains(u'?') || IsRemoteRoot(entry)) {
        return true;
    }
    return IsExistingDirectory(EncodeName(entry));
}

bool IsRemoteRoot(const QString& root) {
    return remote::ParseSideRoot(root).isRemote;
}

}  // namespace velmora
