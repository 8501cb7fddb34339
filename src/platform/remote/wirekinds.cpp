/*
 * Translates item kinds between the two local enumerations and the wire enumeration. Anything that
 * is not a file, symlink or directory becomes Other in either direction, and EntryKindOf goes
 * through ItemKind, so the wire-to-entry mapping follows velmora::EntryKindOf.
 */
#include "platform/remote/wirekinds.h"

namespace velmora::remote {

WireKind WireKindOf(ItemKind kind) {
    switch (kind) {
        case ItemKind::File:
            return WireKind::File;
        case ItemKind::Symlink:
            return WireKind::Symlink;
        case ItemKind::Directory:
            return WireKind::Directory;
        default:
            return WireKind::Other;
    }
}

WireKind WireKindOf(EntryKind kind) {
    switch (kind) {
        case EntryKind::File:
            return WireKind::File;
        case EntryKind::Symlink:
            return WireKind::Symlink;
        case EntryKind::Directory:
            return WireKind::Directory;
        default:
            return WireKind::Other;
    }
}

ItemKind ItemKindOf(WireKind kind) {
    switch (kind) {
        case WireKind::File:
            return ItemKind::File;
        case WireKind::Symlink:
            return ItemKind::Symlink;
        case WireKind::Directory:
            return ItemKind::Directory;
        case WireKind::Other:
            break;
    }
    // Reached for WireKind::Other and also for any value outside the named enumerators.
    return ItemKind::Other;
}

EntryKind EntryKindOf(WireKind kind) {
    return velmora::EntryKindOf(ItemKindOf(kind));
}

}  // namespace velmora::remote
