#include "platform/memoryrelease.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace velmora {

void ReleaseFreedMemory() {
    // Every arena, the worker threads' ones included, and free pages inside a heap as well as
    // its free top.
    malloc_trim(0);
}

void ReleaseUnusedPages(void* begin, size_t bytes) {
    static const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<uintptr_t>(begin);
    const uintptr_t first = (start + page - 1) & ~(page - 1);
    const uintptr_t end = (start + bytes) & ~(page - 1);
    if (end > first) {
        madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
    }
}

}  // namespace velmora
