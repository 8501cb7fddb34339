/*
 * Builds one 32-bit attribute word for a listed entry: the permission bits shifted up, plus flags
 * set from the owner's write bit, a leading dot and the entry kind.
 */
#include "platform/attributes.h"

#include <sys/stat.h>

namespace velmora {

uint32_t AttributeBits(std::string_view name, EntryKind kind, uint32_t mode) {
    uint32_t bits = (mode & 07777u) << kAttrModeShift;
    if ((mode & S_IWUSR) == 0) {
        bits |= kAttrReadOnly;
    }
    if (!name.empty() && name.front() == '.') {
        bits |= kAttrHidden;
    }
    if (kind == EntryKind::Directory) {
        bits |= kAttrDirectory;
    }
    if (kind == EntryKind::Symlink) {
        bits |= kAttrReparsePoint;
    }
    return bits;
}

}  // namespace velmora
