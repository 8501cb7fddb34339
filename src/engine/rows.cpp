#include "engine/rows.h"

#include "engine/scanresults.h"

namespace velmora {

namespace {

enum class Counter { None, NewerSource, NewerTarget, Equal };

struct Decision {
    char16_t symbol;
    Counter counter;
};

Decision Decide(bool directoryRow, const EntryData* src, const EntryData* tgt,
                const RowRules& rules, bool srcOlder, bool tgtOlder) {
    const ComparisonOptions& o = rules.Options;
    if (src == nullptr) {
        return {u'<', Counter::NewerTarget};
    }
    if (tgt == nullptr) {
        return {u'>', Counter::NewerSource};
    }
    const bool sizesEqual = src->Size == tgt->Size;
    const bool attrsEqual = src->Attr == tgt->Attr;
    if (o.OnlyName && !directoryRow &&
        (rules.Times.TimesDiffer(tgt->Time, src->Time) || !sizesEqual || !attrsEqual)) {
        return {u'!', Counter::None};
    }
    if (srcOlder) {
        return {u'<', Counter::NewerTarget};
    }
    if (tgtOlder) {
        return {u'>', Counter::NewerSource};
    }
    if (sizesEqual && attrsEqual) {
        return {rules.Times.HourShift(tgt->Time, src->Time) ? u'#' : u'=', Counter::Equal};
    }
    if (sizesEqual) {
        return o.DifAttrNew ? Decision{u'>', Counter::NewerSource} : Decision{u'-', Counter::Equal};
    }
    return o.DifSizeNew ? Decision{u'>', Counter::NewerSource} : Decision{u'?', Counter::Equal};
}

}  // namespace

QStringView TMyListItem::Caption() const {
    const QStringView key = Key();
    return key.mid(key.lastIndexOf(u'/') + 1);
}

QStringView PathCell(QStringView key, int pairCount) {
    const qsizetype last = key.lastIndexOf(u'/');
    if (last < 0) {
        return {};
    }
    if (pairCount >= 2 && key.indexOf(u'/') == last) {
        return key.left(last + 1);
    }
    return key.left(last);
}

void BuildRow(ScanResults& results, const EntryRecord* source, const EntryRecord* target,
              const RowRules& rules) {
    const EntryData* src = source ? &source->Data : nullptr;
    const EntryData* tgt = target ? &target->Data : nullptr;
    const ComparisonOptions& o = rules.Options;
    // "Older" never holds when only names are compared.
    const bool srcOlder = src && tgt && !o.OnlyName && rules.Times.IsOlder(src->Time, tgt->Time);
    const bool tgtOlder = src && tgt && !o.OnlyName && rules.Times.IsOlder(tgt->Time, src->Time);

    if (!rules.IncSource && (tgt == nullptr || (src != nullptr && tgtOlder))) {
        return;
    }
    if (!rules.IncTarget && (src == nullptr || (tgt != nullptr && srcOlder))) {
        return;
    }
    if (!rules.IncEqual && src && tgt && !srcOlder && !tgtOlder &&
        (!rules.IncSource || ((!o.DifSizeNew || src->Size == tgt->Size) &&
                              (!o.DifAttrNew || src->Attr == tgt->Attr)))) {
        return;
    }

    TMyListItem row;
    row.SourceEntry = source;
    row.TargetEntry = target;
    const Decision decision = Decide(row.IsDirectoryRow(), src, tgt, rules, srcOlder, tgtOlder);
    row.Symbol = decision.symbol;
    row.Selected = decision.symbol == u'>' || decision.symbol == u'<';
    switch (decision.counter) {
        case Counter::NewerSource:
            ++results.NewerSourceCount;
            break;
        case Counter::NewerTarget:
            ++results.NewerTargetCount;
            break;
        case Counter::Equal:
            ++results.EqualCount;
            break;
        case Counter::None:
            break;
    }
    results.RowList.push_back(row);
    ++results.RowCount;
}

}  // namespace velmora
