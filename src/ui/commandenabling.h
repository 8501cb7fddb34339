#pragma once

#include "engine/scanresults.h"

namespace velmora {

// Which Edit-menu and list pop-up items are enabled when the menu opens.
struct EditMenuEnabling {
    bool update = false;  // Update selected, Update all
    bool synchronize =
        false;  // Synchronize selected/all, Mirror, Mirror selected, Select different
    bool listCommands =
        false;  // Select all, the Exclude items, Compare selected/all, External compare
    bool selection = false;  // the Delete, Eliminate, Open, Send to and Change in selected submenus
};

EditMenuEnabling EnablingFor(const ScanResults& results, int selectedCount);

// Print and Export need rows.
bool FileOutputEnabled(const ScanResults& results);

}  // namespace velmora
