/*
 * Maps anonymous private pages for a PageBlock and unmaps them when the block is destroyed or
 * assigned over. A moved-from block is left with null data and zero size, so one mapping is
 * unmapped once.
 */
#include "platform/pageblock.h"

#include <sys/mman.h>

#include <new>
#include <utility>

namespace velmora {

PageBlock::PageBlock(size_t bytes) : m_size(bytes) {
    void* pages =
        ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) {
        throw std::bad_alloc();
    }
    m_data = static_cast<char*>(pages);
}

PageBlock::~PageBlock() {
    Release();
}

PageBlock::PageBlock(PageBlock&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)) {}

PageBlock& PageBlock::operator=(PageBlock&& other) noexcept {
    if (this != &other) {
        Release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

// The null check makes a repeated call, or the release of an empty or moved-from block, do
// nothing.
void PageBlock::Release() {
    if (m_data != nullptr) {
        ::munmap(m_data, m_size);
        m_data = nullptr;
        m_size = 0;
    }
}

}  // namespace velmora
