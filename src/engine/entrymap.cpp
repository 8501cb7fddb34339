#include "engine/entrymap.h"

#include <algorithm>
#include <cstring>
#include <memory>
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
    // collector. They are merged straight into a vector of the final size, and a block is given
    // back as soon as its last record has been taken.
    struct Run {
        const EntryRecord* next;
        const EntryRecord* end;
        PageBlock* pages;  // the block to give back when the run is used up; none for the old map
    };
    std::vector<Run> runs;
    std::vector<EntryRecord> finished = std::move(m_records);
    size_t total = finished.size();
    if (!finished.empty()) {
        runs.push_back({finished.data(), finished.data() + finished.size(), nullptr});
    }
    for (EntryCollector& collector : m_pending) {
        collector.Sort();
        total += collector.Size();
        for (EntryCollector::RecordBlock& block : collector.m_blocks) {
            if (block.count > 0) {
                runs.push_back({block.Records(), block.Records() + block.count, &block.pages});
            }
        }
    }

    // A heap of the runs by their next record: the run whose record comes first on top; of
    // identical keys a folder's own entry, then the earlier run. One comparison of the keys
    // decides, and taking a record moves the top run down once instead of out and in again.
    const auto before = [&](size_t a, size_t b) {
        const EntryRecord& recordA = *runs[a].next;
        const EntryRecord& recordB = *runs[b].next;
        const int keys = CompareEntryKeys(recordA, recordB);
        if (keys != 0) {
            return keys < 0;
        }
        if (recordA.IsDirectory() != recordB.IsDirectory()) {
            return recordA.IsDirectory();
        }
        return a < b;
    };
    std::vector<size_t> heap(runs.size());
    std::iota(heap.begin(), heap.end(), size_t{0});
    const auto siftDown = [&](size_t at) {
        const size_t item = heap[at];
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
    std::vector<EntryRecord> merged;
    merged.reserve(total);
    while (!heap.empty()) {
        Run& run = runs[heap.front()];
        const EntryRecord& record = *run.next++;
        // Of identical keys the first stays.
        if (merged.empty() || CompareEntryKeys(merged.back(), record) != 0) {
            merged.push_back(record);
        }
        if (run.next == run.end) {
            if (run.pages != nullptr) {
                *run.pages = PageBlock();
            }
            heap.front() = heap.back();
            heap.pop_back();
        }
        if (!heap.empty()) {
            siftDown(0);
        }
    }
    for (EntryCollector& collector : m_pending) {
        collector.m_blocks.clear();
        m_storage.push_back(std::move(collector));
    }
    m_pending.clear();
    m_records = std::move(merged);
}

void EntryMap::Insert(QStringView key, const EntryData& data) {
    EntryCollector collector;
    collector.Insert(key, data);
    Adopt(std::move(collector));
    Finish();
}

}  // namespace velmora
