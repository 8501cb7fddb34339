#include "platform/copytemporary.h"

namespace velmora {

namespace {

constexpr std::string_view kMarker = ".velmora-";
constexpr size_t kUniqueLength = 6;  // mkstemp's "XXXXXX"

bool IsUniqueCharacter(char c) {
    // Not isalnum: its answer depends on the locale, mkstemp's alphabet does not.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

std::string CopyTemporaryTemplate(std::string_view destinationName) {
    std::string name = ".";
    name.append(destinationName.substr(0, kCopyTemporaryNameBytes));
    name.append(kMarker);
    name.append(kUniqueLength, 'X');
    return name;
}

bool IsCopyTemporaryName(std::string_view name) {
    const size_t fixed = 1 + kMarker.size() + kUniqueLength;
    if (name.size() <= fixed || name.size() > fixed + kCopyTemporaryNameBytes ||
        name.front() != '.') {
        return false;
    }
    const std::string_view unique = name.substr(name.size() - kUniqueLength);
    for (const char c : unique) {
        if (!IsUniqueCharacter(c)) {
            return false;
        }
    }
    return name.substr(name.size() - kUniqueLength - kMarker.size(), kMarker.size()) == kMarker;
}

}  // namespace velmora
