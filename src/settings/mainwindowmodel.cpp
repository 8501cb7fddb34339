#include "settings/mainwindowmodel.h"

namespace velmora {

std::array<ColumnLayout, 7> MainWindowModel::DesignedColumns() {
    return {{{80, QStringLiteral("Name"), 0, 0},
             {80, QStringLiteral("Path"), 0, 1},
             {68, QStringLiteral("Size"), 1, 2},
             {110, QStringLiteral("Date"), 1, 3},
             {30, QStringLiteral("?"), 2, 4},
             {110, QStringLiteral("Date"), 1, 5},
             {68, QStringLiteral("Size"), 1, 6}}};
}

}  // namespace velmora
