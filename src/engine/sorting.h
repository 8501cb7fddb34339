#pragma once

#include <QString>
#include <vector>

#include "engine/column.h"
#include "engine/rows.h"

namespace velmora {

// The seven result symbols in sort order, built from a `ListOrder` text: its first eight
// characters, known symbols kept once each in their order, the missing ones appended in the
// order "><?-!#=".
QString SetSymbolOrder(const QString& text);

// The column the list is sorted by (its tag, as the settings keep it) and the direction (1 or
// -1).
struct SortState {
    int Sort = TagOf(Column::Path);
    int UpDown = 1;
};

// A header click on the column with `tag`: the same column reverses the direction, another
// one sorts ascending by it.
void ApplyColumnClick(SortState& state, int tag);

// Sorts the rows by the state's column and direction. Each row's SortIndex becomes its position
// before the sort, and rows that compare equal keep that relative order in both directions.
// Selection flags travel with their rows. The memory the sort takes for a while goes back to the
// system (ReleaseFreedMemory) before it returns. Not cancellable; any thread.
void SortRows(std::vector<TMyListItem>& rows, const SortState& state, int pairCount,
              const QString& symbolOrder);

}  // namespace velmora
