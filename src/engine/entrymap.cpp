#include "engine/entrymap.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <numeric>

#include "engine/unicodestringi.h"
#include "platform/attributes.h"

namespace velmora {

namespace {

static_assert(sizeof(EntryRecord) == 32, "a record is four words");

// Collectors start small (a map of a few entries costs a few pages) and grow to blocks that
// keep the number of mappings and runs low for millions of entries.
constexpr size_t kFirstArenaBytes = 64 * 1024;
constexpr size_t kLargestArenaBytes = 1024 * 1024;
constexpr size_t kFirstBlockRecords = 2048;
constexpr size_t kLargestBlockRecords = 32768;
constexpr size_t kPageBytes = 4096;

size_t SortKeyBytes(const char* blob) {
    return std::strlen(blob) + 1;
}

// Order of the map, then the tie rules of identical keys.
bool RecordBefore(const EntryRecord& a, const EntryRecord& b) {
    const int order = CompareEntryKeys(a, b);
    if (order != 0) {
        return order < 0;
    }
    // Identical keys within one walk: a folder's own entry and a file named " <DIR>" inside it.
    return a.IsDirectory() && !b.IsDirectory();
}

// Puts records into the order `order` gives (the record at position i moves to where i is
// listed) without a second copy of the records: each cycle of the permutation is rotated through
// one spare record. `order` is used up.
void Permute(std::vector<EntryRecord>& records, std::vector<uint32_t>& order) {
    constexpr uint32_t kDone = UINT32_MAX;
    for (size_t start = 0; start < order.size(); ++start) {
        if (order[start] == kDone || order[start] == start) {
            continue;
        }
        const EntryRecord spare = records[start];
        size_t at = start;
        for (;;) {
            const size_t from = order[at];
            order[at] = kDone;
            if (from == start) {
                records[at] = spare;
                break;
            }
            records[at] = records[from];
            at = from;
        }
    }
}

}  // namespace

struct EntryCollector::RecordBlock {
    explicit RecordBlock(size_t capacity)
        : pages(capacity * sizeof(EntryRecord)), capacity(capacity) {}

    EntryRecord* Records() const { return reinterpret_cast<EntryRecord*>(pages.Data()); }
    void Sort() {
        if (!sorted) {
            std::sort(Records(), Records() + count, RecordBefore);
            sorted = true;
        }
    }

    PageBlock pages;
    size_t capacity = 0;
    size_t count = 0;
    bool sorted = false;
};

bool EntryRecord::IsDirectory() const {
    return (Data.Attr & kAttrDirectory) != 0;
}

QStringView EntryRecord::Key() const {
    const char* length = m_blob + ((SortKeyBytes(m_blob) + 1) & ~size_t{1});
    uint16_t units = 0;
    std::memcpy(&units, length, sizeof units);
    return QStringView(reinterpret_cast<const char16_t*>(length + sizeof units), units);
}

int CompareEntryKeys(const EntryRecord& a, const EntryRecord& b) {
    // Sort keys end with their only zero byte.
    const int bytes = std::strcmp(a.SortKey(), b.SortKey());
    if (bytes != 0) {
        return bytes;
    }
    const QStringView textA = a.Key();
    const QStringView textB = b.Key();
    return std::u16string_view(textA.utf16(), textA.size())
        .compare(std::u16string_view(textB.utf16(), textB.size()));
}

EntryCollector::EntryCollector() = default;
EntryCollector::EntryCollector(EntryCollector&&) noexcept = default;
EntryCollector& EntryCollector::operator=(EntryCollector&&) noexcept = default;
EntryCollector::~EntryCollector() = default;

char* EntryCollector::Allocate(size_t length) {
    size_t offset = (m_arenaUsed + 1) & ~size_t{1};
    if (m_arenas.empty() || offset + length > m_arenas.back().Size()) {
        const size_t grown = m_arenas.empty()
                                 ? kFirstArenaBytes
                                 : std::min(m_arenas.back().Size() * 2, kLargestArenaBytes);
        const size_t bytes = std::max(grown, (length + kPageBytes - 1) & ~(kPageBytes - 1));
        m_arenas.emplace_back(bytes);
        offset = 0;
    }
    m_arenaUsed = offset + length;
    return m_arenas.back().Data() + offset;
}

void EntryCollector::Insert(QStringView key, const EntryData& data) {
    m_sortKeyBuffer.clear();
    UnicodeStringI::Instance().AppendSortKey(key, m_sortKeyBuffer);
    const size_t sortKeyLength = m_sortKeyBuffer.size();
    const size_t lengthOffset = (sortKeyLength + 1) & ~size_t{1};
    const auto units = static_cast<uint16_t>(key.size());
    const size_t textBytes = static_cast<size_t>(units) * sizeof(char16_t);
    char* blob = Allocate(lengthOffset + sizeof units + textBytes);
    std::memcpy(blob, m_sortKeyBuffer.data(), sortKeyLength);
    std::memcpy(blob + lengthOffset, &units, sizeof units);
    std::memcpy(blob + lengthOffset + sizeof units, key.utf16(), textBytes);

    if (m_blocks.empty() || m_blocks.back().count == m_blocks.back().capacity) {
        if (!m_blocks.empty()) {
            // A full block becomes a run now, while this thread may be waiting for a disk.
            m_blocks.back().Sort();
        }
        m_blocks.emplace_back(m_blocks.empty()
                                  ? kFirstBlockRecords
                                  : std::min(m_blocks.back().capacity * 2, kLargestBlockRecords));
    }
    RecordBlock& block = m_blocks.back();
    EntryRecord* record = std::construct_at(block.Records() + block.count);
    record->m_blob = blob;
    record->Data = data;
    ++block.count;
    ++m_size;
}

void EntryCollector::Sort() {
    if (!m_blocks.empty()) {
        m_blocks.back().Sort();
    }
}

void EntryMap::Clear() {
    std::vector<EntryRecord>().swap(m_records);
    m_pending.clear();
    m_storage.clear();
}

void EntryMap::Adopt(EntryCollector&& collector) {
    m_pending.push_back(std::move(collector));
}

void EntryMap::Finish() {
    if (m_pending.empty()) {
        return;
    }
    // Every run, in insertion order: what is already finished, then each block of each adopted
    // collector. The records are gathered once into the final vector, each block given back as
    // soon as it is copied; the runs are merged into a list of positions, and the records moved
    // to their places in the vector itself.
    struct Run {
        uint32_t next;
        uint32_t end;
    };
    std::vector<Run> runs;
    size_t total = m_records.size();
    for (EntryCollector& collector : m_pending) {
        collector.Sort();
        total += collector.Size();
    }
    if (total >= UINT32_MAX) {
        throw std::bad_alloc();  // positions are 32 bits; four billion entries exceed memory anyway
    }
    std::vector<EntryRecord> records = std::move(m_records);
    if (!records.empty()) {
        runs.push_back({0, static_cast<uint32_t>(records.size())});
    }
    records.reserve(total);
    for (EntryCollector& collector : m_pending) {
        for (EntryCollector::RecordBlock& block : collector.m_blocks) {
            const auto start = static_cast<uint32_t>(records.size());
            records.insert(records.end(), block.Records(), block.Records() + block.count);
            block.pages = PageBlock();
            if (block.count > 0) {
                runs.push_back({start, static_cast<uint32_t>(records.size())});
            }
        }
        collector.m_blocks.clear();
        m_storage.push_back(std::move(collector));
    }
    m_pending.clear();

    // A heap of the runs by their next record: the run whose record comes first on top; of
    // identical keys a folder's own entry, then the earlier run. One comparison of the keys
    // decides, and taking a record moves the top run down once instead of out and in again.
    const auto before = [&](uint32_t a, uint32_t b) {
        const EntryRecord& recordA = records[runs[a].next];
        const EntryRecord& recordB = records[runs[b].next];
        const int keys = CompareEntryKeys(recordA, recordB);
        if (keys != 0) {
            return keys < 0;
        }
        if (recordA.IsDirectory() != recordB.IsDirectory()) {
            return recordA.IsDirectory();
        }
        return a < b;
    };
    std::vector<uint32_t> heap(runs.size());
    std::iota(heap.begin(), heap.end(), 0u);
    const auto siftDown = [&](size_t at) {
        const uint32_t item = heap[at];
        for (;;) {
            size_t child = 2 * at + 1;
            if (child >= heap.size()) {
                break;
            }
            if (child + 1 < heap.size() && before(heap[child + 1], heap[child])) {
                ++child;
            }
            if (!before(heap[child], item)) {
                break;
            }
            heap[at] = heap[child];
            at = child;
        }
        heap[at] = item;
    };
    for (size_t at = heap.size() / 2; at-- > 0;) {
        siftDown(at);
    }
    std::vector<uint32_t> order;
    order.reserve(total);
    while (!heap.empty()) {
        Run& run = runs[heap.front()];
        order.push_back(run.next++);
        if (run.next == run.end) {
            heap.front() = heap.back();
            heap.pop_back();
        }
        if (!heap.empty()) {
            siftDown(0);
        }
    }
    Permute(records, order);
    // Of identical keys the first stays.
    records.erase(std::unique(records.begin(), records.end(),
                              [](const EntryRecord& a, const EntryRecord& b) {
                                  return CompareEntryKeys(a, b) == 0;
                              }),
                  records.end());
    m_records = std::move(records);
}

void EntryMap::Insert(QStringView key, const EntryData& data) {
    EntryCollector collector;
    collector.Insert(key, data);
    Adopt(std::move(collector));
    Finish();
}

}  // namespace velmora
