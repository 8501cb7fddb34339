/*
 * Filters a file chooser's rows: while programs only are asked for, a row stays only if it is a
 * folder or an executable file. SetProgramsOnly re-runs the filter after each change.
 */
#include "ui/executablefilter.h"

#include <QFileInfo>
#include <QFileSystemModel>

namespace velmora {

void ExecutableFilter::SetProgramsOnly(bool programsOnly) {
    m_programsOnly = programsOnly;
    invalidateFilter();
}

bool ExecutableFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!m_programsOnly || files == nullptr) {
        return true;
    }
    const QFileInfo item = files->fileInfo(files->index(sourceRow, 0, sourceParent));
    return item.isDir() || item.isExecutable();
}

}  // namespace velmora
