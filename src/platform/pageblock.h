#pragma once

#include <cstddef>

namespace velmora {

// Whole pages of private memory, mapped when made and given back to the system when destroyed.
// For the large buffers of a scan: freed, they never linger in the heap, so a scan thrown away or
// the maps of the previous scan leave no memory behind. Pages cost nothing until written. A
// mapping that fails throws std::bad_alloc, as running out of memory does anywhere.
class PageBlock {
public:
    PageBlock() = default;
    explicit PageBlock(size_t bytes);
    ~PageBlock();
    PageBlock(PageBlock&& other) noexcept;
    PageBlock& operator=(PageBlock&& other) noexcept;
    PageBlock(const PageBlock&) = delete;
    PageBlock& operator=(const PageBlock&) = delete;

    char* Data() const { return m_data; }
    size_t Size() const { return m_size; }

private:
    void Release();

    char* m_data = nullptr;
    size_t m_size = 0;
};

}  // namespace velmora
