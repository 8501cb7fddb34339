#pragma once

namespace velmora {

// Gives the pages of freed heap blocks back to the system. The allocator keeps what a large
// transient (a sort's keys, a scan's buffers) leaves behind for reuse, scattered between blocks
// still in use, so the process would stay as large as at its peak. Call it once after such a
// transient is freed; it costs a walk over the free blocks. Any thread.
void ReleaseFreedMemory();

}  // namespace velmora
