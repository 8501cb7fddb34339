#pragma once

#include "platform/dirlisting.h"
#include "platform/fileitems.h"
#include "platform/remote/protocol.h"

namespace velmora::remote {

// The kinds of items as they travel and as each side's code knows them. FIFOs, sockets and
// devices are all Other.
WireKind WireKindOf(ItemKind kind);
WireKind WireKindOf(EntryKind kind);
ItemKind ItemKindOf(WireKind kind);
EntryKind EntryKindOf(WireKind kind);

}  // namespace velmora::remote
