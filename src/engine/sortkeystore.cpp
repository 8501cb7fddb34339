/*
 * Collects collation sort keys back to back in large blocks. Add lets the collator write straight
 * into the rest of the current block and opens a new block only when a key does not fit there.
 */
#include "engine/sortkeystore.h"

#include <algorithm>

#include "engine/unicodestringi.h"

namespace velmora {

const char* SortKeyStore::Add(QStringView text) {
    const UnicodeStringI& collation = UnicodeStringI::Instance();
    size_t length = collation.SortKey(text, m_free, m_room);
    // A length above the room means nothing usable was written. This includes the first call, when
    // no block exists yet and the room is 0. The new block is at least as large as that key, so
    // the second try fits.
    if (length > m_room) {
        StartBlock(length);
        length = collation.SortKey(text, m_free, m_room);
    }
    if (length == 0 || length > m_room) {
        // The collator failed: the text gets the empty key, which sorts first.
        if (m_room == 0) {
            StartBlock(1);
        }
        *m_free = '\0';
        length = 1;
    }
    const char* key = m_free;
    m_free += length;
    m_room -= length;
    return key;
}

void SortKeyStore::StartBlock(size_t size) {
    const size_t blockSize = std::max(m_blockSize, size);
    m_blocks.emplace_back(blockSize);
    m_free = m_blocks.back().Data();
    m_room = blockSize;
}

}  // namespace velmora
