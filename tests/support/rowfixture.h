#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "engine/resultsymbol.h"
#include "engine/scanresults.h"

namespace velmora::test {

// Result rows made by hand: keys with the entries of either side and a symbol's glyph, in the
// order they were added (as a merge walk would make them). Build() creates the maps and the rows.
class RowFixture {
public:
    RowFixture& Add(const QString& key, QChar glyph, std::optional<EntryData> source,
                    std::optional<EntryData> target, bool selected = false);
    ScanResults& Build(int pairCount, const QStringList& sourceRoots = {"/src"},
                       const QStringList& targetRoots = {"/tgt"});

    ScanResults results;

private:
    struct PlannedRow {
        QString key;
        ResultSymbol symbol;
        std::optional<EntryData> source;
        std::optional<EntryData> target;
        bool selected;
    };
    std::vector<PlannedRow> m_planned;
};

// The keys of the rows, in row order.
QStringList RowKeys(const ScanResults& results);
// The rows' result symbols, in row order.
QString Symbols(const ScanResults& results);

}  // namespace velmora::test
