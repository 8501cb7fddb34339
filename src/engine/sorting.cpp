#include "engine/sorting.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "engine/unicodestringi.h"

namespace velmora {

namespace {

// Collation sort keys of one text per row, in one buffer.
class TextKeys {
public:
    void Append(QStringView text) {
        if (!m_offsets.empty() && text == m_lastText) {
            // Rows of one folder usually follow each other: reuse the key just made.
            m_offsets.push_back(m_offsets.back());
            return;
        }
        m_lastText = text;
        const size_t start = m_bytes.size();
        UnicodeStringI::Instance().AppendSortKey(text, m_bytes);
        m_offsets.push_back({start, m_bytes.size() - start});
    }
    int Compare(size_t a, size_t b) const {
        const auto [offsetA, lengthA] = m_offsets[a];
        const auto [offsetB, lengthB] = m_offsets[b];
        return std::memcmp(m_bytes.data() + offsetA, m_bytes.data() + offsetB,
                           std::min(lengthA, lengthB));
    }

private:
    std::string m_bytes;
    std::vector<std::pair<size_t, size_t>> m_offsets;
    QStringView m_lastText;
};

int Sign(double value) {
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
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
    const size_t count = rows.size();
    for (size_t i = 0; i < count; ++i) {
        rows[i].SortIndex = static_cast<int32_t>(i);
    }
    // Keys are computed once per row; the comparisons then touch plain numbers and bytes.
    TextKeys texts;
    std::vector<int> numbers;
    std::vector<int64_t> sizes;
    std::vector<double> values;
    // A tag that names no column leaves the rows in their order.
    std::function<int(size_t, size_t)> compare = [](size_t, size_t) { return 0; };
    const Column column = ColumnOfTag(state.Sort);
    switch (column) {
        case Column::Name:
            for (const TMyListItem& row : rows) {
                texts.Append(row.Caption());
            }
            compare = [&](size_t a, size_t b) { return texts.Compare(a, b); };
            break;
        case Column::Path:
            numbers.reserve(count);
            for (const TMyListItem& row : rows) {
                const QStringView cell = PathCell(row.Key(), pairCount);
                if (pairCount <= 1) {
                    texts.Append(cell);
                    numbers.push_back(0);
                } else {
                    texts.Append(AfterFirstSlash(cell));
                    numbers.push_back(PairNumberOf(cell));
                }
            }
            compare = [&](size_t a, size_t b) {
                if (numbers[a] != numbers[b]) {
                    return numbers[a] < numbers[b] ? -1 : 1;
                }
                return texts.Compare(a, b);
            };
            break;
        case Column::SourceSize:
        case Column::TargetSize:
            sizes.reserve(count);
            for (const TMyListItem& row : rows) {
                sizes.push_back(column == Column::SourceSize ? row.SourceSize() : row.TargetSize());
            }
            compare = [&](size_t a, size_t b) {
                return (sizes[a] > sizes[b]) - (sizes[a] < sizes[b]);
            };
            break;
        case Column::SourceDate:
        case Column::TargetDate:
            values.reserve(count);
            for (const TMyListItem& row : rows) {
                values.push_back(column == Column::SourceDate ? row.SourceTime()
                                                              : row.TargetTime());
            }
            compare = [&](size_t a, size_t b) { return Sign(values[a] - values[b]); };
            break;
        case Column::Symbol:
            numbers.reserve(count);
            for (const TMyListItem& row : rows) {
                numbers.push_back(static_cast<int>(symbolOrder.indexOf(SymbolGlyph(row.Symbol))));
            }
            compare = [&](size_t a, size_t b) { return numbers[a] - numbers[b]; };
            break;
    }
    std::vector<uint32_t> order(count);
    for (size_t i = 0; i < count; ++i) {
        order[i] = static_cast<uint32_t>(i);
    }
    const int upDown = state.UpDown;
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        const int result = compare(a, b);
        if (result != 0) {
            return result * upDown < 0;
        }
        return a < b;
    });
    std::vector<TMyListItem> sorted;
    sorted.reserve(count);
    for (const uint32_t index : order) {
        sorted.push_back(rows[index]);
    }
    rows = std::move(sorted);
}

}  // namespace velmora
