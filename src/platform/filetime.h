#pragma once

#include <compare>
#include <cstdint>

namespace velmora {

// A file's time stamp as the system keeps it: whole seconds since the epoch and the nanoseconds
// within that second. Kept apart because one nanosecond count cannot hold dates before 1677 or
// after 2262, which file systems store.
struct FileTime {
    int64_t seconds = 0;
    uint32_t nanoseconds = 0;  // 0 .. 999,999,999

    friend auto operator<=>(const FileTime&, const FileTime&) = default;
};

}  // namespace velmora
