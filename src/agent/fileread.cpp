#include "agent/fileread.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "platform/descriptor.h"
#include "platform/remote/treepath.h"

namespace velmora::agent {

namespace {

using remote::FailureKind;

remote::ItemState StateOf(const struct stat& st) {
    return {remote::WireKind::File,
            static_cast<int64_t>(st.st_size),
            {static_cast<int64_t>(st.st_mtim.tv_sec), static_cast<uint32_t>(st.st_mtim.tv_nsec)},
            static_cast<uint32_t>(st.st_mode)};
}

bool SameVersion(const struct stat& a, const struct stat& b) {
    return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

}  // namespace

Outcome ServeRead(FrameChannel& channel, const ServedTree& tree, const remote::Read& request) {
    const std::string& path = request.path;
    TreeFolder parent;
    if (!OpenParent(channel, tree, path, parent)) {
        return Outcome::Served;
    }
    const std::string name(remote::NameOfTreePath(path));
    const FileDescriptor file(::openat(parent.handle.Get(), name.c_str(),
                                       O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat before;
    if (!file.IsOpen() || ::fstat(file.Get(), &before) != 0) {
        SendFailure(channel, FailureKind::System, errno, path);
        return Outcome::Served;
    }
    if (!S_ISREG(before.st_mode)) {
        SendFailure(channel, FailureKind::System, S_ISDIR(before.st_mode) ? EISDIR : EINVAL, path);
        return Outcome::Served;
    }
    ::posix_fadvise(file.Get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    channel.Send(remote::ReadBegin{StateOf(before)});
    remote::ReadData block;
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
        block.bytes.resize(static_cast<size_t>(std::min<int64_t>(remote::kDataBlock, remaining)));
        const ssize_t got = ReadFully(file.Get(), block.bytes.data(), block.bytes.size());
        if (got < 0) {
            SendFailure(channel, FailureKind::System, errno, path);
            return Outcome::Served;
        }
        if (got == 0) {
            SendFailure(channel, FailureKind::Changed, 0, path);
            return Outcome::Served;
        }
        block.bytes.resize(static_cast<size_t>(got));
        channel.Send(block);
        remaining -= got;
    }
    struct stat after;
    if (::fstat(file.Get(), &after) != 0 || !SameVersion(before, after)) {
        SendFailure(channel, FailureKind::Changed, 0, path);
        return Outcome::Served;
    }
    channel.Send(remote::ReadEnd{});
    return Outcome::Served;
}

}  // namespace velmora::agent
