#pragma once

#include "engine/scanresults.h"

namespace velmora {

// Swap: source and target change places in the scan results, so that the rows show the other
// way round and a later Refresh rebuilds the same swapped rows. Counts of newer files, root and
// excluded lists, maps and each row's two sides are exchanged, "<" and ">" turn into each other;
// the row order stays. Files on disk are not touched.
void SwapResults(ScanResults& results);

}  // namespace velmora
