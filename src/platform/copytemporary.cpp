/*
 * Names the temporary files that a copy writes beside its destination, recognises such names when
 * they are found, and lists them in a folder. CopyTemporaryTemplate gives the shape and
 * RandomCopyTemporaryName fills it in. IsCopyTemporaryName and IsCopyTemporaryOf check the length,
 * the marker and the six closing characters.
 */
#include "platform/copytemporary.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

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
    // Cut to the first kCopyTemporaryNameBytes bytes, so a long destination name still leaves room
    // for the marker and the suffix.
    name.append(destinationName.substr(0, kCopyTemporaryNameBytes));
    name.append(kMarker);
    name.append(kUniqueLength, 'X');
    return name;
}

std::string RandomCopyTemporaryName(std::string_view destinationName) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = CopyTemporaryTemplate(destinationName);
    unsigned char random[16];
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
        return {};
    }
    size_t next = 0;
    // Walks back over the trailing X only, and the marker's closing '-' stops it, so exactly six
    // are replaced even when the destination ends in X. Dividing by sizeof kAlphabet - 1 leaves
    // out the terminating zero, so 62 characters are used.
    for (auto it = name.rbegin(); it != name.rend() && *it == 'X'; ++it) {
        *it = kAlphabet[random[next++ % sizeof random] % (sizeof kAlphabet - 1)];
    }
    return name;
}

bool IsCopyTemporaryName(std::string_view name) {
    // fixed is 1 + 9 + 6 = 16, so names of 17 to 216 bytes pass; for "a.txt" the temporary
    // ".a.txt.velmora-Ab3dE9" has 21 bytes.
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

bool IsCopyTemporaryOf(std::string_view temporary, std::string_view destinationName) {
    // The length test pins the middle to exactly the cut destination name, so a temporary of "ab"
    // is never taken for one of "a".
    const std::string_view middle = destinationName.substr(0, kCopyTemporaryNameBytes);
    return IsCopyTemporaryName(temporary) &&
           temporary.size() == 1 + middle.size() + kMarker.size() + kUniqueLength &&
           temporary.substr(1, middle.size()) == middle;
}

std::vector<std::string> CopyTemporariesIn(int folder) {
    std::vector<std::string> names;
    // Reopening "." gives a descriptor of its own that can be read even from an O_PATH handle;
    // closedir then closes only that one.
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return names;
    }
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (IsCopyTemporaryName(entry->d_name)) {
            names.emplace_back(entry->d_name);
        }
    }
    ::closedir(dir);
    return names;
}

}  // namespace velmora
