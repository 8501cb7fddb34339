/*
 * Builds ScanResults by hand for tests. Add queues keys with a symbol picked by its glyph and
 * optional entries for each side. Build turns the queue into two entry maps and one row per queued
 * key, in queue order. Rows hold pointers into the maps, which go into the results as shared
 * pointers, so those pointers stay valid while the results keep the maps. RowKeys and Symbols read
 * the rows back in order for assertions.
 */
#include "rowfixture.h"

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

// Linear search over a finished map: the first record with the key wins, and nullptr comes back
// when none matches.
const EntryRecord* Find(const EntryMap& map, const QString& key) {
    for (const EntryRecord& record : map) {
        if (record.Key() == key) {
            return &record;
        }
    }
    return nullptr;
}

}  // namespace

RowFixture& RowFixture::Add(const QString& key, QChar glyph, std::optional<EntryData> source,
                            std::optional<EntryData> target, bool selected) {
    const std::optional<ResultSymbol> symbol = SymbolOfGlyph(glyph);
    // An unknown glyph fails the test but drops only this row, so a chain of Add calls goes on.
    if (!symbol) {
        ADD_FAILURE() << "no result symbol is shown as " << glyph.toLatin1();
        return *this;
    }
    m_planned.push_back({key, *symbol, source, target, selected});
    return *this;
}

ScanResults& RowFixture::Build(int pairCount, const QStringList& sourceRoots,
                               const QStringList& targetRoots) {
    auto sourceMap = std::make_shared<EntryMap>();
    auto targetMap = std::make_shared<EntryMap>();
    EntryCollector sources;
    EntryCollector targets;
    for (const PlannedRow& planned : m_planned) {
        if (planned.source)
            sources.Insert(planned.key, *planned.source);
        if (planned.target)
            targets.Insert(planned.key, *planned.target);
    }
    sourceMap->Adopt(std::move(sources));
    targetMap->Adopt(std::move(targets));
    sourceMap->Finish();
    targetMap->Finish();
    results.PairCount = pairCount;
    results.LastSourceList = sourceRoots;
    results.LastTargetList = targetRoots;
    results.RowList.clear();
    // Entries are looked up only after both maps are finished, so each row points at the final
    // records. A side left empty in Add gives that row a null entry.
    for (const PlannedRow& planned : m_planned) {
        TMyListItem row;
        row.SourceEntry = planned.source ? Find(*sourceMap, planned.key) : nullptr;
        row.TargetEntry = planned.target ? Find(*targetMap, planned.key) : nullptr;
        row.Symbol = planned.symbol;
        row.Selected = planned.selected;
        results.RowList.push_back(row);
    }
    results.RowCount = static_cast<int>(results.RowList.size());
    // Moving the shared pointers leaves the maps where they are, so the entry pointers taken above
    // stay valid.
    results.SourceMap = std::move(sourceMap);
    results.TargetMap = std::move(targetMap);
    return results;
}

QStringList RowKeys(const ScanResults& results) {
    QStringList keys;
    for (const TMyListItem& row : results.RowList) {
        keys.append(row.Key().toString());
    }
    return keys;
}

QString Symbols(const ScanResults& results) {
    QString symbols;
    for (const TMyListItem& row : results.RowList) {
        symbols += SymbolGlyph(row.Symbol);
    }
    return symbols;
}

}  // namespace velmora::test
