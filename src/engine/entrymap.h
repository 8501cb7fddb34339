#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/pageblock.h"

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
// key (ending with its only zero byte), then at an even address the text's length (16 bits; the
// operating system's path limit keeps keys far shorter) and its UTF-16 code units.
struct EntryRecord {
    QStringView Key() const;
    const char* SortKey() const { return m_blob; }
    bool IsDirectory() const;

    const char* m_blob = nullptr;
    EntryData Data;
};

// Map order: collation (case ignored), then the exact UTF-16 code units. Keys compare equal
// only when their texts are identical, so names that differ in case stay apart.
int CompareEntryKeys(const EntryRecord& a, const EntryRecord& b);

// Gathers entries on one thread: owns their key bytes and keeps the records in blocks, each
// block put into key order when it is full (a run for the map's merge). Not thread-safe; one
// collector per thread.
class EntryCollector {
public:
    EntryCollector();
    EntryCollector(EntryCollector&&) noexcept;
    EntryCollector& operator=(EntryCollector&&) noexcept;
    ~EntryCollector();

    // Records `key` (whose collation sort key is computed here) with `data`.
    void Insert(QStringView key, const EntryData& data);
    // Puts the last, unfilled block into key order too; of identical keys a folder's own entry
    // comes first.
    void Sort();

    size_t Size() const { return m_size; }

private:
    friend class EntryMap;
    struct RecordBlock;
    // Room for `length` bytes at an even address in the arena.
    char* Allocate(size_t length);

    std::vector<PageBlock> m_arenas;
    size_t m_arenaUsed = 0;
    std::vector<RecordBlock> m_blocks;
    size_t m_size = 0;
    std::string m_sortKeyBuffer;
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
    // Merges everything adopted into key order, dropping later duplicates. The merge writes each
    // record once into a vector of the final size and gives each collector block back as soon
    // as it has been merged.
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
