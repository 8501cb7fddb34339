#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmora {

// What the scanner records for one file or directory.
struct EntryData {
    double Time = 0;    // local-time day count; 0 for a directory
    int64_t Size = 0;   // bytes; -1 for a directory
    uint32_t Attr = 0;  // attribute bits (platform/attributes.h)
    // The nanoseconds within the second of the modification time: with Time (whole
    // milliseconds) it tells whether a file was touched since the scan. Fills what would be
    // padding.
    uint32_t Nanoseconds = 0;
};

// One entry of an EntryMap: the key text, its collation sort key and the recorded data, in
// 32 bytes. The key bytes live in the map's arena and never move: first the collation sort
// key (ending with its only zero byte), then the UTF-16 text. The operating system's path limit
// keeps both lengths far below 65536.
struct EntryRecord {
    QStringView Key() const { return QStringView(Text(), m_textLength); }
    const char* SortKey() const { return m_blob; }
    size_t SortKeyLength() const { return m_sortKeyLength; }
    bool IsDirectory() const;

    const char* m_blob = nullptr;
    EntryData Data;
    uint16_t m_sortKeyLength = 0;
    uint16_t m_textLength = 0;

private:
    const char16_t* Text() const {
        return reinterpret_cast<const char16_t*>(m_blob + ((m_sortKeyLength + 1u) & ~1u));
    }
};

// Map order: collation (case ignored), then the exact UTF-16 code units. Keys compare equal
// only when their texts are identical, so names that differ in case stay apart.
int CompareEntryKeys(const EntryRecord& a, const EntryRecord& b);

// Gathers entries on one thread: owns their key bytes and keeps them in insertion order until
// Sort() puts them into key order. Not thread-safe; one collector per thread.
class EntryCollector {
public:
    EntryCollector();
    EntryCollector(EntryCollector&&) noexcept;
    EntryCollector& operator=(EntryCollector&&) noexcept;
    ~EntryCollector();

    // Records `key` (whose collation sort key is computed here) with `data`.
    void Insert(QStringView key, const EntryData& data);
    // Key order; of keys that are identical the first inserted stays first.
    void Sort();
    // Drops the finished entries for which `drop` holds.
    template <typename Predicate>
    void RemoveIf(Predicate drop) {
        std::erase_if(m_records, drop);
    }

    size_t Size() const { return m_records.size(); }

private:
    friend class EntryMap;
    struct Arena;
    // Room for `length` bytes at an even address.
    char* Allocate(size_t length);

    std::vector<std::unique_ptr<Arena>> m_arenas;
    std::vector<EntryRecord> m_records;
    std::string m_sortKeyBuffer;
    bool m_sorted = true;
};

// One scanned side of all pairs, ordered by key; a key that was inserted twice keeps its first
// entry (a directory's own entry wins over a file named " <DIR>" inside it, which the walk
// reaches later). Built from collectors, then read only, so readers on several threads are safe.
class EntryMap {
public:
    EntryMap() = default;
    EntryMap(const EntryMap&) = delete;
    EntryMap& operator=(const EntryMap&) = delete;
    // Moving keeps every record (and pointers to them) valid: the key bytes do not move.
    EntryMap(EntryMap&&) noexcept = default;
    EntryMap& operator=(EntryMap&&) noexcept = default;

    void Clear();
    // Takes the collector's entries; they become visible after Finish().
    void Adopt(EntryCollector&& collector);
    // Merges everything adopted into key order, dropping later duplicates.
    void Finish();

    // Convenience for small maps: insert one entry and keep the map finished.
    void Insert(QStringView key, const EntryData& data);

    // Drops the finished entries for which `drop` holds.
    template <typename Predicate>
    void RemoveIf(Predicate drop) {
        std::erase_if(m_records, drop);
    }

    size_t Size() const { return m_records.size(); }
    const EntryRecord& operator[](size_t i) const { return m_records[i]; }
    std::vector<EntryRecord>::const_iterator begin() const { return m_records.begin(); }
    std::vector<EntryRecord>::const_iterator end() const { return m_records.end(); }

private:
    std::vector<EntryRecord> m_records;
    std::vector<EntryCollector> m_pending;
    std::vector<EntryCollector> m_storage;  // owners of the key bytes of m_records
};

}  // namespace velmora
