/*
 * Checks how AttributeBits builds an attribute word: the mode's permission bits moved up 16
 * places. Flags are added for a name starting with a period, a mode without write bits, a
 * directory and a symbolic link. The set-user-id case shows special bits go into the high part and
 * add no flag.
 */
#include "platform/attributes.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(Attributes, BitsFollowModeNameAndKind) {
    struct Case {
        const char* name;
        EntryKind kind;
        uint32_t mode;
        uint32_t expected;
    };
    const Case cases[] = {
        {"a.txt", EntryKind::File, S_IFREG | 0644, 0644u << 16},
        {"a.txt", EntryKind::File, S_IFREG | 0444, (0444u << 16) | kAttrReadOnly},
        {".hidden", EntryKind::File, S_IFREG | 0600, (0600u << 16) | kAttrHidden},
        {"dir", EntryKind::Directory, S_IFDIR | 0755, (0755u << 16) | kAttrDirectory},
        {"link", EntryKind::Symlink, S_IFLNK | 0777, (0777u << 16) | kAttrReparsePoint},
        {"suid", EntryKind::File, S_IFREG | 04755, (04755u << 16)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AttributeBits(c.name, c.kind, c.mode), c.expected) << c.name << " " << c.mode;
    }
}

}  // namespace
}  // namespace velmora
