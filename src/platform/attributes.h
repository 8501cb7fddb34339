#pragma once

#include <cstdint>
#include <string_view>

#include "platform/dirlisting.h"

namespace velmora {

constexpr uint32_t kAttrReadOnly = 0x1;  // the owner may not write
constexpr uint32_t kAttrHidden = 0x2;    // the name starts with "."
constexpr uint32_t kAttrDirectory = 0x10;
constexpr uint32_t kAttrReparsePoint = 0x400;  // a symbolic link
constexpr int kAttrModeShift = 16;             // bits 16..27 hold mode & 07777

// The attribute bits of one listed entry.
uint32_t AttributeBits(std::string_view name, EntryKind kind, uint32_t mode);

}  // namespace velmora
