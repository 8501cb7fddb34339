#include "rowfixture.h"

namespace velmora::test {

namespace {

const EntryRecord* Find(const EntryMap& map, const QString& key) {
    for (const EntryRecord& record : map) {
        if (record.Key() == key) {
            return &record;
        }
    }
    return nullptr;
}

}  // namespace

RowFixture& RowFixture::Add(const QString& key, char16_t symbol, std::optional<EntryData> source,
                            std::optional<EntryData> target, bool selected) {
    m_specs.push_back({key, symbol, source, target, selected});
    return *this;
}

ScanResults& RowFixture::Build(int pairCount, const QStringList& sourceRoots,
                               const QStringList& targetRoots) {
    auto sourceMap = std::make_shared<EntryMap>();
    auto targetMap = std::make_shared<EntryMap>();
    EntryCollector sources;
    EntryCollector targets;
    for (const Spec& spec : m_specs) {
        if (spec.source)
            sources.Insert(spec.key, *spec.source);
        if (spec.target)
            targets.Insert(spec.key, *spec.target);
    }
    sourceMap->Adopt(std::move(sources));
    targetMap->Adopt(std::move(targets));
    sourceMap->Finish();
    targetMap->Finish();
    results.PairCount = pairCount;
    results.LastSourceList = sourceRoots;
    results.LastTargetList = targetRoots;
    results.RowList.clear();
    for (const Spec& spec : m_specs) {
        TMyListItem row;
        row.SourceEntry = spec.source ? Find(*sourceMap, spec.key) : nullptr;
        row.TargetEntry = spec.target ? Find(*targetMap, spec.key) : nullptr;
        row.Symbol = spec.symbol;
        row.Selected = spec.selected;
        results.RowList.push_back(row);
    }
    results.RowCount = static_cast<int>(results.RowList.size());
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
        symbols += QChar(row.Symbol);
    }
    return symbols;
}

}  // namespace velmora::test
