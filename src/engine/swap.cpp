/*
 * Exchanges, in place, each paired source and target field of the results and of every row, and
 * mirrors the two newer symbols; any other symbol is kept as it is.
 */
#include "engine/swap.h"

#include <utility>

namespace velmora {

void SwapResults(ScanResults& results) {
    std::swap(results.NewerSourceCount, results.NewerTargetCount);
    std::swap(results.LastSourceList, results.LastTargetList);
    std::swap(results.ExcludedSourceList, results.ExcludedTargetList);
    std::swap(results.SourceMap, results.TargetMap);
    for (TMyListItem& row : results.RowList) {
        std::swap(row.SourceEntry, row.TargetEntry);
        if (row.Symbol == ResultSymbol::TargetNewer) {
            row.Symbol = ResultSymbol::SourceNewer;
        } else if (row.Symbol == ResultSymbol::SourceNewer) {
            row.Symbol = ResultSymbol::TargetNewer;
        }
    }
}

}  // namespace velmora
