#pragma once

#include <compare>
#include <cstdint>

namespace velmora {

// Which item of which file system: the same identity is the same folder, whatever path (or
// link) leads to it.
struct ItemIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;

    friend auto operator<=>(const ItemIdentity&, const ItemIdentity&) = default;
};

}  // namespace velmora
