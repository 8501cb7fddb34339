#include "engine/entrymap.h"

#include <algorithm>
#include <cstring>
#include <iterator>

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
    // Identical keys within one walk: a folder's own entry and a file named " <DIR>" inside it.
    return a.IsDirectory() && !b.IsDirectory();
}

}  // namespace

struct EntryCollector::Arena {
    std::unique_ptr<char[]> bytes;
    size_t size = 0;
    size_t used = 0;
};

bool EntryRecord::IsDirectory() const {
    return (Data.Attr & kAttrDirectory) != 0;
}

int CompareEntryKeys(const EntryRecord& a, const EntryRecord& b) {
    // Sort keys end with their only zero byte, so two different keys differ within the shorter.
    const int bytes =
        std::memcmp(a.SortKey(), b.SortKey(), std::min(a.SortKeyLength(), b.SortKeyLength()));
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
    Arena* arena = m_arenas.empty() ? nullptr : m_arenas.back().get();
    size_t offset = arena ? (arena->used + 1) & ~size_t{1} : 0;
    if (arena == nullptr || offset + length > arena->size) {
        auto fresh = std::make_unique<Arena>();
        fresh->size = std::max(kArenaSize, length);
        fresh->bytes = std::make_unique_for_overwrite<char[]>(fresh->size);
        arena = fresh.get();
        m_arenas.push_back(std::move(fresh));
        offset = 0;
    }
    arena->used = offset + length;
    return arena->bytes.get() + offset;
}

void EntryCollector::Insert(QStringView key, const EntryData& data) {
    m_sortKeyBuffer.clear();
    UnicodeStringI::Instance().AppendSortKey(key, m_sortKeyBuffer);
    const size_t sortKeyLength = m_sortKeyBuffer.size();
    const size_t textOffset = (sortKeyLength + 1) & ~size_t{1};
    const size_t textBytes = static_cast<size_t>(key.size()) * sizeof(char16_t);
    char* blob = Allocate(textOffset + textBytes);
    std::memcpy(blob, m_sortKeyBuffer.data(), sortKeyLength);
    std::memcpy(blob + textOffset, key.utf16(), textBytes);
    EntryRecord record;
    record.m_blob = blob;
    record.Data = data;
    record.m_sortKeyLength = static_cast<uint16_t>(sortKeyLength);
    record.m_textLength = static_cast<uint16_t>(key.size());
    if (m_sorted && !m_records.empty()) {
        m_sorted = RecordBefore(m_records.back(), record);
    }
    m_records.push_back(record);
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

void EntryMap::Adopt(EntryCollector&& collector) {
    m_pending.push_back(std::move(collector));
}

void EntryMap::Finish() {
    if (m_pending.empty()) {
        return;
    }
    // Runs in key order: what is already finished, then each adopted collector. Merging them
    // two at a time keeps every step a plain linear merge.
    std::vector<std::vector<EntryRecord>> runs;
    if (!m_records.empty()) {
        runs.push_back(std::move(m_records));
    }
    for (EntryCollector& collector : m_pending) {
        collector.Sort();
        if (!collector.m_records.empty()) {
            runs.push_back(std::move(collector.m_records));
        }
        collector.m_records = std::vector<EntryRecord>();
        m_storage.push_back(std::move(collector));
    }
    m_pending.clear();
    while (runs.size() > 1) {
        std::vector<std::vector<EntryRecord>> next;
        for (size_t r = 0; r + 1 < runs.size(); r += 2) {
            std::vector<EntryRecord> merged;
            merged.reserve(runs[r].size() + runs[r + 1].size());
            // On identical keys the earlier run (inserted first) goes first.
            std::merge(runs[r].begin(), runs[r].end(), runs[r + 1].begin(), runs[r + 1].end(),
                       std::back_inserter(merged), RecordBefore);
            std::vector<EntryRecord>().swap(runs[r]);
            std::vector<EntryRecord>().swap(runs[r + 1]);
            next.push_back(std::move(merged));
        }
        if (runs.size() % 2 == 1) {
            next.push_back(std::move(runs.back()));
        }
        runs = std::move(next);
    }
    m_records = runs.empty() ? std::vector<EntryRecord>() : std::move(runs.front());
    // Of identical keys the first stays.
    m_records.erase(std::unique(m_records.begin(), m_records.end(),
                                [](const EntryRecord& a, const EntryRecord& b) {
                                    return CompareEntryKeys(a, b) == 0;
                                }),
                    m_records.end());
}

void EntryMap::Insert(QStringView key, const EntryData& data) {
    EntryCollector collector;
    collector.Insert(key, data);
    Adopt(std::move(collector));
    Finish();
}

}  // namespace velmora
