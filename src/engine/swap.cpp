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
        if (row.Symbol == u'<') {
            row.Symbol = u'>';
        } else if (row.Symbol == u'>') {
            row.Symbol = u'<';
        }
    }
}

}  // namespace velmora
