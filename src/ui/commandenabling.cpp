#include "ui/commandenabling.h"

namespace velmora {

EditMenuEnabling EnablingFor(const ScanResults& results, int selectedCount) {
    EditMenuEnabling enabling;
    enabling.update = results.NewerSourceCount != 0;
    enabling.synchronize = results.NewerSourceCount + results.NewerTargetCount != 0;
    enabling.listCommands = results.RowCount != 0;
    enabling.selection = selectedCount != 0;
    return enabling;
}

bool FileOutputEnabled(const ScanResults& results) {
    return results.RowCount != 0;
}

}  // namespace velmora
