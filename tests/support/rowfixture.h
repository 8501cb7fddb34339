#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "engine/scanresults.h"

namespace velmora::test {

// Result rows made by hand: keys with the entries of either side and a symbol, in the order
// they were added (as a merge walk would make them). Build() creates the maps and the rows.
class RowFixture {
public:
    RowFixture& Add(const QString& key, char16_t symbol, std::optional<EntryData> source,
                    std::optional<EntryData> target, bool selected = false);
    ScanResults& Build(int pairCount, const QStringList& sourceRoots = {"/src"},
                       const QStringList& targetRoots = {"/tgt"});

    ScanResults results;

private:
    struct Spec {
        QString key;
        char16_t symbol;
        std::optional<EntryData> source;
        std::optional<EntryData> target;
        bool selected;
    };
    std::vector<Spec> m_specs;
};

// The keys of the rows, in row order.
QStringList RowKeys(const ScanResults& results);
// The rows' result symbols, in row order.
QString Symbols(const ScanResults& results);

}  // namespace velmora::test
