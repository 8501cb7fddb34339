/*
 * Maps each enabling rule to whether its command is offered, from the last scan's counts and the
 * number of selected rows.
 */
#include "ui/commandenabling.h"

namespace velmora {

bool CommandEnabled(CommandEnabling rule, const ScanResults& results, int selectedCount) {
    // JobBoxes answers true here because ApplyEnabling leaves those items alone. Later is always
    // false.
    switch (rule) {
        case CommandEnabling::Always:
        case CommandEnabling::JobBoxes:
        case CommandEnabling::Idle:
            return true;
        case CommandEnabling::Update:
            return results.NewerSourceCount != 0;
        case CommandEnabling::Synchronize:
            return results.NewerSourceCount + results.NewerTargetCount != 0;
        case CommandEnabling::Rows:
            return results.RowCount != 0;
        case CommandEnabling::Selection:
            return selectedCount != 0;
        case CommandEnabling::Later:
            return false;
    }
    return false;
}

}  // namespace velmora
