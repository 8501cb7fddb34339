#pragma once

#include "engine/scanresults.h"

namespace velmora {

// When a window command is offered. Menu items are enabled by their rule each time their menu
// opens; Scan and Refresh follow the job boxes instead.
enum class CommandEnabling {
    Always,
    Update,       // Update selected, Update all: there are newer source files
    Synchronize,  // Synchronize, Mirror, Select different: there are newer files on either side
    Rows,         // Select all, Exclude, Compare, Export: the list has rows
    Selection,    // the Delete, Eliminate, Send to and Change in selected submenus
    JobBoxes,     // Scan and Refresh
    Idle,         // Configure: whenever no command runs
    Later,        // its dialog is not there yet: shown, disabled
};

bool CommandEnabled(CommandEnabling rule, const ScanResults& results, int selectedCount);

}  // namespace velmora
