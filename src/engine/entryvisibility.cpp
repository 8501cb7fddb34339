/*
 * Decides which files and folders a scan lists and walks, using the job's filter, its subdirectory
 * box and its excluded-folder lists. It also recognises the job's own roots by their folder
 * identity. The constructor copies everything it needs, so later queries only read members.
 */
#include "engine/entryvisibility.h"

#include <algorithm>

#include "engine/pathchecks.h"
#include "platform/fileitems.h"
#include "platform/namecodec.h"

namespace velmora {

EntryVisibility::EntryVisibility(const CompareJob& job, const ParsedJob& parsed)
    : m_incSubDir(job.IncSubDir),
      m_filter(job.Filter),
      m_sourceRoots(parsed.SourceList),
      m_targetRoots(parsed.TargetList),
      m_excludedSource(parsed.ExcludedSourceList),
      m_excludedTarget(parsed.ExcludedTargetList),
      m_excludedEither(parsed.ExcludedSourceList + parsed.ExcludedTargetList) {
    // Roots whose folder identity cannot be read are skipped, so IsRoot never matches them.
    for (const QString& root : parsed.SourceList + parsed.TargetList) {
        if (const std::optional<ItemIdentity> identity = FolderIdentity(EncodeName(root))) {
            m_roots.push_back(*identity);
        }
    }
}

bool EntryVisibility::IsRoot(const ItemIdentity& folder) const {
    return std::find(m_roots.begin(), m_roots.end(), folder) != m_roots.end();
}

bool EntryVisibility::SeesFile(QStringView name) const {
    return ListsFiles() && m_filter.Matches(name);
}

bool EntryVisibility::WalksFolder(const QString& name, const QString& fullPath,
                                  bool isTarget) const {
    if (!m_incSubDir) {
        return false;
    }
    // Hidden folders are walked only when files are listed too.
    if (!ListsFiles() && name.startsWith(u'.')) {
        return false;
    }
    // A bare name in either exclusion list excludes the folder on both sides.
    if (m_excludedEither.Matches(name)) {
        return false;
    }
    if (m_excludedSource.IsEmpty() && m_excludedTarget.IsEmpty()) {
        return true;
    }
    const FilterList& own = isTarget ? m_excludedTarget : m_excludedSource;
    const FilterList& other = isTarget ? m_excludedSource : m_excludedTarget;
    if (own.Matches(fullPath)) {
        return false;
    }
    // A folder that the other side excludes by path is skipped here too. Its path is carried over
    // to the other tree's roots and tested against that side's list.
    const QString counterpart = isTarget ? CounterpartPath(fullPath, m_targetRoots, m_sourceRoots)
                                         : CounterpartPath(fullPath, m_sourceRoots, m_targetRoots);
    return !other.Matches(counterpart);
}

}  // namespace velmora
