#pragma once

#include "engine/interaction.h"
#include "settings/tini.h"

namespace velmora {

// Tells the user, in one error box, which settings the store refused to write because they
// could not be read back as they are (a line break in a folder name, say): those settings keep
// their previous value in the file. Nothing is shown when every write was taken. UI thread.
void ReportRefusedWrites(const TINI& ini, Interaction& interaction);

}  // namespace velmora
