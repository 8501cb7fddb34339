/*
 * Decides whether a finished temporary may replace its destination, and renames it when it may.
 * PlaceItem looks at the destination with fstatat, without following links, and then applies the
 * Expectation. Any renames over whatever is there. Missing needs nothing to be there and renames
 * with RENAME_NOREPLACE. Same needs kind, size and modification time to match exactly. The result
 * is a Placement: System with 0 on success, Changed, or System with an errno.
 */
#include "agent/placement.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>

namespace velmora::agent {

namespace {

using remote::Expectation;
using remote::FailureKind;

remote::WireKind WireKindOfMode(mode_t mode) {
    if (S_ISREG(mode)) {
        return remote::WireKind::File;
    }
    if (S_ISLNK(mode)) {
        return remote::WireKind::Symlink;
    }
    // Sockets, pipes and devices all map to Other.
    return S_ISDIR(mode) ? remote::WireKind::Directory : remote::WireKind::Other;
}

// The mode and the ctime are not compared. Nanoseconds must match exactly: a file at 10.5 s does
// not match an expected 10.500000001 s.
bool IsAsExpected(const struct stat& st, const remote::ItemState& expected) {
    return WireKindOfMode(st.st_mode) == expected.kind && st.st_size == expected.size &&
           st.st_mtim.tv_sec == expected.mtime.seconds &&
           static_cast<uint32_t>(st.st_mtim.tv_nsec) == expected.mtime.nanoseconds;
}

Placement Renamed(int result) {
    // The kind is System either way, so a rename that returns 0 gives the success Placement.
    return {FailureKind::System, result == 0 ? 0 : errno};
}

}  // namespace

Placement PlaceItem(int folder, const std::string& temporary, const std::string& destination,
                    const Expectation& expect) {
    const Placement changed{FailureKind::Changed, 0};
    struct stat st;
    const bool present = ::fstatat(folder, destination.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    // ENOENT only means nothing is there; any other stat error stops before the rename.
    if (!present && errno != ENOENT) {
        return {FailureKind::System, errno};
    }
    switch (expect.kind) {
        case Expectation::Kind::Any:
            break;
        case Expectation::Kind::Missing: {
            if (present) {
                return changed;
            }
            if (::renameat2(folder, temporary.c_str(), folder, destination.c_str(),
                            RENAME_NOREPLACE) == 0) {
                return {};
            }
            if (errno == EEXIST) {
                return changed;
            }
            // EINVAL or ENOSYS mean the flag cannot be used here, so a plain renameat follows.
            if (errno != EINVAL && errno != ENOSYS) {
                return {FailureKind::System, errno};
            }
            break;
        }
        case Expectation::Kind::Same:
            if (!present || !IsAsExpected(st, expect.state)) {
                return changed;
            }
            break;
    }
    return Renamed(::renameat(folder, temporary.c_str(), folder, destination.c_str()));
}

}  // namespace velmora::agent
