#include "engine/entrymap.h"

#include <algorithm>
#include <cstring>
#include <queue>

#include "engine/unicodestringi.h"
#include "platform/attributes.h"

namespace velmora {

namespace {

constexpr size_t kArenaSize = 256 * 1024;

// Order of the map, then the tie rules of identical keys.
bool RecordBefore(const EntryRecord& a, const EntryRecord& b) {
    const int order = CompareEntryKeys(a, b);
    if (order != 0) {
        return order < 0;
    }
    if (a.IsDirectory() != b.IsDirectory()) {
        return a.IsDirectory();
    }
    return a.m_sequence < b.m_sequence;
}

}  // namespace

struct EntryCollector::Arena {
    std::unique_ptr<char[]> bytes;
    size_t size = 0;
    size_t used = 0;
};

bool EntryRecord::IsDirectory() const { return (Data.Attr & kAttrDirectory) != 0; }

int CompareEntryKeys(const EntryRecord& a, const EntryRecord& b) {
    // Sort keys end with their only zero byte, so two different keys differ within the shorter.
    const int bytes = std::memcmp(a.m_sortKey, b.m_sortKey,
                                  std::min(a.m_sortKeyLength, b.m_sortKeyLength));
    if (bytes != 0) {
        return bytes;
    }
    return std::u16string_view(a.m_text, a.m_textLength)
        .compare(std::u16string_view(b.m_text, b.m_textLength));
}

EntryCollector::EntryCollector() = default;
EntryCollector::EntryCollector(EntryCollector&&) noexcept = default;
EntryCollector& EntryCollector::operator=(EntryCollector&&) noexcept = default;
EntryCollector::~EntryCollector() = default;

const char* EntryCollector::Store(const void* bytes, size_t length, size_t alignment) {
    Arena* arena = m_arenas.empty() ? nullptr : m_arenas.back().get();
    size_t offset = arena ? (arena->used + alignment - 1) / alignment * alignment : 0;
    if (arena == nullptr || offset + length > arena->size) {
        auto fresh = std::make_unique<Arena>();
        fresh->size = std::max(kArenaSize, length);
        fresh->bytes = std::make_unique<char[]>(fresh->size);
        arena = fresh.get();
        m_arenas.push_back(std::move(fresh));
        offset = 0;
    }
    char* target = arena->bytes.get() + offset;
    std::memcpy(target, bytes, length);
    arena->used = offset + length;
    return target;
}

void EntryCollector::Insert(QStringView key, const EntryData& data) {
    m_sortKeyBuffer.clear();
    UnicodeStringI::Instance().AppendSortKey(key, m_sortKeyBuffer);
    EntryRecord record;
    record.m_text = reinterpret_cast<const char16_t*>(
        Store(key.utf16(), static_cast<size_t>(key.size()) * sizeof(char16_t), alignof(char16_t)));
    record.m_textLength = static_cast<uint32_t>(key.size());
    record.m_sortKey = Store(m_sortKeyBuffer.data(), m_sortKeyBuffer.size(), 1);
    record.m_sortKeyLength = static_cast<uint32_t>(m_sortKeyBuffer.size());
    record.Data = data;
    record.m_sequence = static_cast<uint32_t>(m_records.size());
    m_records.push_back(record);
    m_sorted = m_records.size() <= 1;
}

void EntryCollector::Sort() {
    if (!m_sorted) {
        std::sort(m_records.begin(), m_records.end(), RecordBefore);
        m_sorted = true;
    }
}

void EntryMap::Clear() {
    std::vector<EntryRecord>().swap(m_records);
    m_pending.clear();
    m_storage.clear();
}

void EntryMap::Adopt(EntryCollector&& collector) { m_pending.push_back(std::move(collector)); }

void EntryMap::Finish() {
    if (m_pending.empty()) {
        return;
    }
    // Runs: what is already finished, then each adopted collector, all in key order. Earlier
    // runs were inserted earlier, so a tie goes to the lower run.
    std::vector<std::vector<EntryRecord>> runs;
    runs.push_back(std::move(m_records));
    for (EntryCollector& collector : m_pending) {
        collector.Sort();
        runs.push_back(std::move(collector.m_records));
        collector.m_records = {};
    }
    size_t total = 0;
    for (const auto& run : runs) {
        total += run.size();
    }
    std::vector<EntryRecord> merged;
    merged.reserve(total);
    using Cursor = std::pair<size_t, size_t>;  // run, position
    const auto after = [&runs](const Cursor& a, const Cursor& b) {
        const EntryRecord& ra = runs[a.first][a.second];
        const EntryRecord& rb = runs[b.first][b.second];
        const int order = CompareEntryKeys(ra, rb);
        if (order != 0) {
            return order > 0;
        }
        if (ra.IsDirectory() != rb.IsDirectory()) {
            return rb.IsDirectory();
        }
        return a.first > b.first;
    };
    std::priority_queue<Cursor, std::vector<Cursor>, decltype(after)> heads(after);
    for (size_t r = 0; r < runs.size(); ++r) {
        if (!runs[r].empty()) {
            heads.push({r, 0});
        }
    }
    while (!heads.empty()) {
        const Cursor head = heads.top();
        heads.pop();
        const EntryRecord& record = runs[head.first][head.second];
        if (merged.empty() || CompareEntryKeys(merged.back(), record) != 0) {
            merged.push_back(record);
        }
        if (head.second + 1 < runs[head.first].size()) {
            heads.push({head.first, head.second + 1});
        }
    }
    m_records = std::move(merged);
    for (EntryCollector& collector : m_pending) {
        m_storage.push_back(std::move(collector));
    }
    m_pending.clear();
}

void EntryMap::Insert(QStringView key, const EntryData& data) {
    EntryCollector collector;
    collector.Insert(key, data);
    Adopt(std::move(collector));
    Finish();
}

}  // namespace velmora
