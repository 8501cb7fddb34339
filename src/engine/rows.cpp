/*
 * Turns one key's source and target entries into a result row. BuildRow first drops rows that the
 * job's include switches leave out. Decide then picks the symbol and which tally the row raises,
 * and the row is appended to the results. PathCell cuts a key down to the list's path column.
 */
#include "engine/rows.h"

#include "engine/pathtext.h"
#include "engine/scanresults.h"

namespace velmora {

namespace {

enum class Counter { None, NewerSource, NewerTarget, Equal };

struct Decision {
    ResultSymbol symbol;
    Counter counter;
};

// Cases are tried in order: a missing side, then names-only, then time, then size and attributes.
Decision Decide(bool directoryRow, const EntryData* src, const EntryData* tgt,
                const RowRules& rules, bool srcOlder, bool tgtOlder) {
    const ComparisonOptions& o = rules.Options;
    if (src == nullptr) {
        return {ResultSymbol::TargetNewer, Counter::NewerTarget};
    }
    if (tgt == nullptr) {
        return {ResultSymbol::SourceNewer, Counter::NewerSource};
    }
    const bool sizesEqual = src->Size == tgt->Size;
    const bool attrsEqual = src->Attr == tgt->Attr;
    // With only names compared, a file pair differing in time, size or attributes gets "!" and
    // raises no tally; directory rows skip this case.
    if (o.OnlyName && !directoryRow &&
        (rules.Times.TimesDiffer(tgt->Time, src->Time) || !sizesEqual || !attrsEqual)) {
        return {ResultSymbol::NamesOnly, Counter::None};
    }
    if (srcOlder) {
        return {ResultSymbol::TargetNewer, Counter::NewerTarget};
    }
    if (tgtOlder) {
        return {ResultSymbol::SourceNewer, Counter::NewerSource};
    }
    // Same time, size and attributes gives "#" when TimeRules reports an hour shift, or "="
    // otherwise; both count as equal.
    if (sizesEqual && attrsEqual) {
        return {rules.Times.HourShift(tgt->Time, src->Time) ? ResultSymbol::HourShifted
                                                            : ResultSymbol::Equal,
                Counter::Equal};
    }
    if (sizesEqual) {
        // Under DifAttrNew or DifSizeNew, a difference at the same time counts as the source being
        // newer, so the row starts selected.
        return o.DifAttrNew ? Decision{ResultSymbol::SourceNewer, Counter::NewerSource}
                            : Decision{ResultSymbol::AttributesDiffer, Counter::Equal};
    }
    return o.DifSizeNew ? Decision{ResultSymbol::SourceNewer, Counter::NewerSource}
                        : Decision{ResultSymbol::SizesDiffer, Counter::Equal};
}

}  // namespace

QStringView TMyListItem::Caption() const {
    return FileName(Key());
}

QStringView PathCell(QStringView key, int pairCount) {
    // With two pairs, "2/sub/a.txt" gives "2/sub" and "2/a.txt" keeps its slash as "2/"; with one
    // pair, "a.txt" gives an empty cell.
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

    // Without IncSource, rows only the source has and rows whose target is older are dropped;
    // IncTarget does the same for the other side.
    if (!rules.IncSource && (tgt == nullptr || (src != nullptr && tgtOlder))) {
        return;
    }
    if (!rules.IncTarget && (src == nullptr || (tgt != nullptr && srcOlder))) {
        return;
    }
    // Without IncEqual, equal-time pairs are dropped unless IncSource holds and a size or
    // attribute rule makes them source-newer: for example, DifSizeNew with sizes 10 and 12 keeps
    // the row.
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
    // Only ">" and "<" rows start selected.
    row.Selected = decision.symbol == ResultSymbol::SourceNewer ||
                   decision.symbol == ResultSymbol::TargetNewer;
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
