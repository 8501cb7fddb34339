#pragma once

#include <QStringView>
#include <cstddef>
#include <vector>

#include "platform/pageblock.h"

namespace velmora {

// Collation sort keys of many texts (UnicodeStringI's), kept in blocks that are never moved or
// grown: a million rows' keys take their own size, without the copies of one doubling buffer.
// A key ends with its only zero byte, so where it starts is all a caller keeps of it.
class SortKeyStore {
public:
    static constexpr size_t kDefaultBlockSize = size_t{1} << 20;

    explicit SortKeyStore(size_t blockSize = kDefaultBlockSize) : m_blockSize(blockSize) {}

    // Stores the key of `text`, zero-terminated; it stays where it is as long as the store.
    const char* Add(QStringView text);

private:
    // Room for at least `size` bytes at m_free: a new block, the rest of the last one unused.
    void StartBlock(size_t size);

    size_t m_blockSize;
    std::vector<PageBlock> m_blocks;
    char* m_free = nullptr;
    size_t m_room = 0;
};

}  // namespace velmora
