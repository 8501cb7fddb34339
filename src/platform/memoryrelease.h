#pragma once

#include <cstddef>
#include <vector>

namespace velmora {

// Gives the pages of freed heap blocks back to the system. The allocator keeps what a large
// transient (a sort's keys, a scan's buffers) leaves behind for reuse, scattered between blocks
// still in use, so the process would stay as large as at its peak. Call it once after such a
// transient is freed; it costs a walk over the free blocks. Any thread.
void ReleaseFreedMemory();

// Gives back the whole pages inside [begin, begin + bytes), memory of the caller's that holds
// no values (it reads as zeros when touched again).
void ReleaseUnusedPages(void* begin, size_t bytes);

// A vector reserved for an upper bound keeps its place and its elements: the pages of its unused
// capacity go back to the system instead of the elements moving into a tight copy (which would
// hold both for a moment).
template <typename T>
void ReleaseUnusedCapacity(std::vector<T>& values) {
    ReleaseUnusedPages(values.data() + values.size(),
                       (values.capacity() - values.size()) * sizeof(T));
}

}  // namespace velmora
