#include "engine/sorting.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "engine/sortkeystore.h"
#include "platform/memoryrelease.h"

namespace velmora {

namespace {

// What a row is sorted by, computed once per row, and the row's position before the sort (the
// tie-break, and where the row comes from when the rows are moved into the new order). The
// comparisons then touch plain numbers and bytes, never the rows.
struct TextItem {
    const char* key;  // in a SortKeyStore
    int32_t pairNumber;
    uint32_t index;
};
struct SizeItem {
    int64_t size;
    uint32_t index;
};
struct TimeItem {
    double time;
    uint32_t index;
};
struct SymbolItem {
    int32_t position;
    uint32_t index;
};

int Sign(double value) {
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

int Compare(const TextItem& a, const TextItem& b) {
    if (a.pairNumber != b.pairNumber) {
        return a.pairNumber < b.pairNumber ? -1 : 1;
    }
    // Sort keys end with their only zero byte: strcmp orders them as memcmp over the shorter.
    const int order = std::strcmp(a.key, b.key);
    return (order > 0) - (order < 0);
}
int Compare(const SizeItem& a, const SizeItem& b) {
    return (a.size > b.size) - (a.size < b.size);
}
int Compare(const TimeItem& a, const TimeItem& b) {
    return Sign(a.time - b.time);
}
int Compare(const SymbolItem& a, const SymbolItem& b) {
    return a.position - b.position;
}

// The new order of the rows (where each one was before), sorted by the items `itemOf` makes:
// by the column, then by the position before the sort. Only the order outlives the items.
template <typename ItemOf>
std::vector<uint32_t> SortedOrder(const std::vector<TMyListItem>& rows, int upDown, ItemOf itemOf) {
    using Item = decltype(itemOf(rows.front()));
    std::vector<Item> items;
    items.reserve(rows.size());
    for (uint32_t i = 0; i < rows.size(); ++i) {
        Item item = itemOf(rows[i]);
        item.index = i;
        items.push_back(item);
    }
    std::sort(items.begin(), items.end(), [upDown](const Item& a, const Item& b) {
        const int result = Compare(a, b);
        if (result != 0) {
            return result * upDown < 0;
        }
        return a.index < b.index;
    });
    std::vector<uint32_t> order;
    order.reserve(items.size());
    for (const Item& item : items) {
        order.push_back(item.index);
    }
    return order;
}

// A copy, made once the keys and items are freed and their room given back, so that it does not
// come on top of them: moving the rows in place along the permutation's cycles would save the
// copy but, one dependent cache miss after the other, take several times as long.
void PutInOrder(std::vector<TMyListItem>& rows, const std::vector<uint32_t>& order) {
    ReleaseFreedMemory();
    std::vector<TMyListItem> sorted;
    sorted.reserve(rows.size());
    for (const uint32_t index : order) {
        sorted.push_back(rows[index]);
    }
    rows = std::move(sorted);
    ReleaseFreedMemory();
}

// One sort key per distinct text. Rows of one folder usually follow each other and share the
// key just made; `rememberAll` also finds texts seen earlier (path cells, whose rows another
// sort has scattered: a few thousand folders, not a million keys), at the cost of a table of
// the distinct texts.
class TextKeys {
public:
    explicit TextKeys(bool rememberAll) : m_rememberAll(rememberAll) {}

    const char* KeyOf(QStringView text) {
        if (m_lastKey != nullptr && text == m_lastText) {
            return m_lastKey;
        }
        m_lastText = text;
        if (!m_rememberAll) {
            m_lastKey = m_store.Add(text);
            return m_lastKey;
        }
        const std::u16string_view chars(text.utf16(), static_cast<size_t>(text.size()));
        auto known = m_known.find(chars);
        if (known == m_known.end()) {
            known = m_known.emplace(chars, m_store.Add(text)).first;
        }
        m_lastKey = known->second;
        return m_lastKey;
    }

private:
    bool m_rememberAll;
    SortKeyStore m_store;
    // The texts stay in the rows' entries while the keys are made.
    std::unordered_map<std::u16string_view, const char*> m_known;
    QStringView m_lastText;
    const char* m_lastKey = nullptr;
};

// A row's text to sort by, after the number of its pair (0 but for path cells of several pairs).
struct PairText {
    int32_t pairNumber;
    QStringView text;
};

// SortedOrder by the texts `textOf` gives, through their sort keys.
template <typename TextOf>
std::vector<uint32_t> SortedTextOrder(const std::vector<TMyListItem>& rows, int upDown,
                                      bool rememberAll, TextOf textOf) {
    TextKeys keys(rememberAll);
    return SortedOrder(rows, upDown, [&](const TMyListItem& row) {
        const PairText cell = textOf(row);
        return TextItem{keys.KeyOf(cell.text), cell.pairNumber, 0};
    });
}

// The number before the first "/" of a path cell; 0 when there is none.
int PairNumberOf(QStringView cell) {
    qsizetype digits = 0;
    while (digits < cell.size() && cell[digits].isDigit()) {
        ++digits;
    }
    return digits == 0 ? 0 : cell.left(digits).toInt();
}

QStringView AfterFirstSlash(QStringView cell) {
    const qsizetype slash = cell.indexOf(u'/');
    return slash < 0 ? cell : cell.mid(slash + 1);
}

}  // namespace

QString SetSymbolOrder(const QString& text) {
    QString order;
    for (const QChar c : QStringView(text).left(8)) {
        if (SymbolOfGlyph(c) && !order.contains(c)) {
            order += c;
        }
    }
    for (int value = 0; value < kResultSymbolCount; ++value) {
        const QChar glyph = SymbolGlyph(static_cast<ResultSymbol>(value));
        if (!order.contains(glyph)) {
            order += glyph;
        }
    }
    return order;
}

void ApplyColumnClick(SortState& state, int tag) {
    if (tag == state.Sort) {
        state.UpDown = -state.UpDown;
    } else {
        state.Sort = tag;
        state.UpDown = 1;
    }
}

void SortRows(std::vector<TMyListItem>& rows, const SortState& state, int pairCount,
              const QString& symbolOrder) {
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].SortIndex = static_cast<int32_t>(i);
    }
    const int upDown = state.UpDown;
    const Column column = ColumnOfTag(state.Sort);
    switch (column) {
        case Column::Name:
            PutInOrder(rows, SortedTextOrder(rows, upDown, false, [](const TMyListItem& row) {
                           return PairText{0, row.Caption()};
                       }));
            break;
        case Column::Path:
            PutInOrder(
                rows, SortedTextOrder(rows, upDown, true, [pairCount](const TMyListItem& row) {
                    const QStringView cell = PathCell(row.Key(), pairCount);
                    return pairCount <= 1 ? PairText{0, cell}
                                          : PairText{PairNumberOf(cell), AfterFirstSlash(cell)};
                }));
            break;
        case Column::SourceSize:
        case Column::TargetSize:
            PutInOrder(rows, SortedOrder(rows, upDown, [column](const TMyListItem& row) {
                           return SizeItem{
                               column == Column::SourceSize ? row.SourceSize() : row.TargetSize(),
                               0};
                       }));
            break;
        case Column::SourceDate:
        case Column::TargetDate:
            PutInOrder(rows, SortedOrder(rows, upDown, [column](const TMyListItem& row) {
                           return TimeItem{
                               column == Column::SourceDate ? row.SourceTime() : row.TargetTime(),
                               0};
                       }));
            break;
        case Column::Symbol:
            PutInOrder(rows, SortedOrder(rows, upDown, [&symbolOrder](const TMyListItem& row) {
                           return SymbolItem{
                               static_cast<int32_t>(symbolOrder.indexOf(SymbolGlyph(row.Symbol))),
                               0};
                       }));
            break;
    }
    // A tag that names no column leaves the rows in their order.
}

}  // namespace velmora
