#include "platform/memoryrelease.h"

#include <malloc.h>

namespace velmora {

void ReleaseFreedMemory() {
    // Every arena, the worker threads' ones included, and free pages inside a heap as well as
    // its free top.
    malloc_trim(0);
}

}  // namespace velmora
