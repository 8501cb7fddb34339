/*
 * Serves Read requests. It opens the parent folder, looks at the item's kind without following
 * links, then either sends a link's target text or streams a regular file in blocks of at most
 * kDataBlock bytes. Before each block it checks the input for a Cancel. Status taken before and
 * after the read is compared, so a change made meanwhile ends the answer with Failed Changed
 * instead of ReadEnd. Every answer is ReadBegin, ReadData blocks and ReadEnd, or ends with Failed.
 */
#include "agent/fileread.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>

#include "platform/descriptor.h"
#include "platform/remote/treepath.h"

namespace velmora::agent {

namespace {

using remote::FailureKind;

// Copies size, modification time, the raw st_mode (file type bits included) and change time into
// the wire state, with the given kind.
remote::ItemState StateOf(const struct stat& st, remote::WireKind kind) {
    return {kind,
            static_cast<int64_t>(st.st_size),
            {static_cast<int64_t>(st.st_mtim.tv_sec), static_cast<uint32_t>(st.st_mtim.tv_nsec)},
            static_cast<uint32_t>(st.st_mode),
            {static_cast<int64_t>(st.st_ctim.tv_sec), static_cast<uint32_t>(st.st_ctim.tv_nsec)}};
}

// A file counts as unchanged while its size and modification time, to the nanosecond, stay the
// same.
bool SameVersion(const struct stat& a, const struct stat& b) {
    return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// The same link: its inode was not swapped and its text not rewritten meanwhile.
bool SameLink(const struct stat& a, const struct stat& b) {
    // a is the status read before, b the status after; b must still be a link.
    return S_ISLNK(b.st_mode) && a.st_dev == b.st_dev && a.st_ino == b.st_ino &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// A link's target text as the data; the link is never followed.
void ServeLinkRead(FrameChannel& channel, int folder, const std::string& name,
                   const std::string& path, const struct stat& before) {
    // A link lengthened since its status was read fills the buffer: read it again, larger.
    std::string target(static_cast<size_t>(std::max<off_t>(before.st_size, 255)) + 1, '\0');
    // The buffer starts at max(st_size, 255) + 1 bytes. For a 10-byte link that is 256, readlinkat
    // returns 10, and the buffer is cut to 10. A result that fills the buffer may be truncated,
    // since readlinkat neither ends the text nor reports its full length, so the buffer doubles
    // and the read is tried again.
    for (;;) {
        const ssize_t length = ::readlinkat(folder, name.c_str(), target.data(), target.size());
        if (length < 0) {
            // EINVAL: no link is there any more.
            const int error = errno;
            SendFailure(channel, error == EINVAL ? FailureKind::Changed : FailureKind::System,
                        error == EINVAL ? 0 : error, path);
            return;
        }
        if (static_cast<size_t>(length) < target.size()) {
            target.resize(static_cast<size_t>(length));
            break;
        }
        target.resize(target.size() * 2);
    }
    struct stat after;
    // The second status confirms the text came from the same link. A target longer than one data
    // block is refused as Changed, because it is sent in a single ReadData.
    if (::fstatat(folder, name.c_str(), &after, AT_SYMLINK_NOFOLLOW) != 0 ||
        !SameLink(before, after) || target.size() > remote::kDataBlock) {
        SendFailure(channel, FailureKind::Changed, 0, path);
        return;
    }
    remote::ItemState state = StateOf(before, remote::WireKind::Symlink);
    // The size sent is the length of the text actually read, which can differ from the earlier
    // st_size.
    state.size = static_cast<int64_t>(target.size());
    channel.Send(remote::ReadBegin{state});
    // An empty target sends no data frame at all.
    if (!target.empty()) {
        channel.Send(remote::ReadData{std::move(target)});
    }
    channel.Send(remote::ReadEnd{});
}

}  // namespace

Outcome ServeRead(FrameChannel& channel, const ServedTree& tree, const remote::Read& request) {
    const std::string& path = request.path;
    TreeFolder parent;
    // A false result ends the request here with Served; no further message is sent by this
    // function.
    if (!OpenParent(channel, tree, path, parent)) {
        return Outcome::Served;
    }
    const std::string name(remote::NameOfTreePath(path));
    // The kind first, so that nothing but a file is ever opened (opening a FIFO could block).
    struct stat found;
    if (::fstatat(parent.handle.Get(), name.c_str(), &found, AT_SYMLINK_NOFOLLOW) != 0) {
        SendFailure(channel, FailureKind::System, errno, path);
        return Outcome::Served;
    }
    if (S_ISLNK(found.st_mode)) {
        ServeLinkRead(channel, parent.handle.Get(), name, path, found);
        return Outcome::Served;
    }
    if (!S_ISREG(found.st_mode)) {
        SendFailure(channel, FailureKind::System, S_ISDIR(found.st_mode) ? EISDIR : EINVAL, path);
        return Outcome::Served;
    }
    // O_NOFOLLOW makes the open fail if a link was swapped in, and O_NONBLOCK keeps the open of a
    // FIFO from waiting for a writer.
    const FileDescriptor file(::openat(parent.handle.Get(), name.c_str(),
                                       O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat before;
    if (!file.IsOpen() || ::fstat(file.Get(), &before) != 0) {
        SendFailure(channel, FailureKind::System, errno, path);
        return Outcome::Served;
    }
    // fstat on the open descriptor describes what was actually opened, not the path looked at
    // before.
    if (!S_ISREG(before.st_mode)) {
        // Swapped since the look above.
        SendFailure(channel, FailureKind::Changed, 0, path);
        return Outcome::Served;
    }
    ::posix_fadvise(file.Get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    channel.Send(remote::ReadBegin{StateOf(before, remote::WireKind::File)});
    remote::ReadData block;
    // Exactly the size seen at opening is sent; any growth after that is caught by the check at
    // the end.
    int64_t remaining = before.st_size;
    while (remaining > 0) {
        switch (CheckStreamInput(channel)) {
            case StreamInput::None:
                break;
            case StreamInput::Cancelled:
                SendFailure(channel, FailureKind::System, ECANCELED, path);
                return Outcome::Served;
            case StreamInput::Ended:
                return Outcome::InputEnded;
            case StreamInput::Broken:
                return Outcome::Broken;
        }
        // Each block is min(kDataBlock, remaining) bytes, so only the last one is shorter.
        block.bytes.resize(static_cast<size_t>(std::min<int64_t>(remote::kDataBlock, remaining)));
        const ssize_t got = ReadFully(file.Get(), block.bytes.data(), block.bytes.size());
        if (got < 0) {
            SendFailure(channel, FailureKind::System, errno, path);
            return Outcome::Served;
        }
        // End of file before st_size bytes means the file shrank meanwhile.
        if (got == 0) {
            SendFailure(channel, FailureKind::Changed, 0, path);
            return Outcome::Served;
        }
        block.bytes.resize(static_cast<size_t>(got));
        channel.Send(block);
        remaining -= got;
    }
    struct stat after;
    // Data may already have gone out; a changed size or modification time still replaces ReadEnd
    // with Failed Changed.
    if (::fstat(file.Get(), &after) != 0 || !SameVersion(before, after)) {
        SendFailure(channel, FailureKind::Changed, 0, path);
        return Outcome::Served;
    }
    channel.Send(remote::ReadEnd{});
    return Outcome::Served;
}

}  // namespace velmora::agent
