#pragma once

#include <QString>

#include <vector>
#include "engine/comparejob.h"

#include "engine/wildcard.h"
#include "platform/itemidentity.h"

namespace velmora {

// Which entries of the trees a scan lists: the job's filter, its subdirectory box and its
// excluded folders. The walk uses it, and so does every removal of a folder that the scan
// listed, so that nothing the job leaves out is deleted with the folder. Read only after
// construction; safe on several threads.
class EntryVisibility {
public:
    EntryVisibility(const CompareJob& job, const ParsedJob& parsed);

    bool ListsFiles() const { return !m_filter.IsBlank(); }
    // A regular file or symbolic link of this name is listed.
    bool SeesFile(QStringView name) const;
    // The folder `name`, whose full path on its side is `fullPath`, is listed and walked.
    bool WalksFolder(const QString& name, const QString& fullPath, bool isTarget) const;
    // The folder is one of the job's roots: a tree never holds another tree of the job (a
    // source inside its target would otherwise be a target-only folder that Mirror removes).
    bool IsRoot(const ItemIdentity& folder) const;

private:
    bool m_incSubDir;
    FilterPatterns m_filter;
    QStringList m_sourceRoots;
    QStringList m_targetRoots;
    FilterList m_excludedSource;
    FilterList m_excludedTarget;
    FilterList m_excludedEither;  // both lists: bare folder names are skipped on either side
    std::vector<ItemIdentity> m_roots;
};

}  // namespace velmora
