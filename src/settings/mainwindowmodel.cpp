/*
 * Supplies the designed column layout that MainWindowModel::Columns starts from.
 */
#include "settings/mainwindowmodel.h"

#include "engine/column.h"

namespace velmora {

std::array<ColumnLayout, 7> MainWindowModel::DesignedColumns() {
    // Each entry is width, caption, alignment and tag: the source size and date sit left of the
    // centred symbol column, and the target date and size mirror them on its right.
    return {{{80, QStringLiteral("Name"), 0, TagOf(Column::Name)},
             {80, QStringLiteral("Path"), 0, TagOf(Column::Path)},
             {68, QStringLiteral("Size"), 1, TagOf(Column::SourceSize)},
             {110, QStringLiteral("Date"), 1, TagOf(Column::SourceDate)},
             {30, QStringLiteral("?"), 2, TagOf(Column::Symbol)},
             {110, QStringLiteral("Date"), 1, TagOf(Column::TargetDate)},
             {68, QStringLiteral("Size"), 1, TagOf(Column::TargetSize)}}};
}

}  // namespace velmora
