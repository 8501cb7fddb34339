/*
 * Serves Write requests. The request gives size, mode, modification time and an expectation about
 * the current target, and the data follows in WriteData frames. The bytes go into a
 * PendingTemporary made next to the target. Finish then sets mode and time, closes the temporary
 * and commits it in place of the target. After any failure the temporary is discarded and exactly
 * one Failed is sent, yet the remaining data frames are still read so the stream stays in step.
 */
#include "agent/filewrite.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "agent/pendingtemporary.h"
#include "platform/remote/treepath.h"

namespace velmora::agent {

namespace {

using remote::FailureKind;

// Returns 0 or an errno value, retrying after EINTR and after short writes until every byte is
// written.
int WriteAll(int fd, const std::string& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t done = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (done < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        written += static_cast<size_t>(done);
    }
    return 0;
}

// Mode, time, then the rename: the target is either the old file or the whole new one. There is no
// flush to disk per file, as a copy here makes none: waiting for the disk after every file would
// leave the connection idle meanwhile, and a dropped connection never reaches the rename anyway.
Placement Finish(PendingTemporary& temporary, const remote::Write& request) {
    // The first entry is the access time, which UTIME_OMIT leaves alone; the second sets the
    // modification time from the request.
    const struct timespec times[2] = {
        {0, UTIME_OMIT},
        {static_cast<time_t>(request.mtime.seconds), static_cast<long>(request.mtime.nanoseconds)}};
    // The mask keeps the permission, setuid, setgid and sticky bits and drops any file type bits.
    if (::fchmod(temporary.File(), request.mode & 07777) != 0 ||
        ::futimens(temporary.File(), times) != 0) {
        return {FailureKind::System, errno};
    }
    if (const int error = temporary.Close()) {
        return {FailureKind::System, error};
    }
    return temporary.Commit(request.expect);
}

}  // namespace

Outcome ServeWrite(FrameChannel& channel, const ServedTree& tree, const remote::Write& request) {
    const std::string& path = request.path;
    bool failed = false;
    // Flushes so the client sees the failure while it is still sending, and sets failed so later
    // frames are read and dropped.
    const auto fail = [&](FailureKind kind, int error) {
        SendFailure(channel, kind, error, path);
        channel.Flush();
        failed = true;
    };
    TreeFolder parent;
    PendingTemporary temporary;
    if (!OpenParent(channel, tree, path, parent)) {
        channel.Flush();
        failed = true;
    } else {
        const std::string name(remote::NameOfTreePath(path));
        // The target is checked before the temporary is made; either call gives 0 or an errno
        // value.
        int error = ReplaceableAt(parent.handle.Get(), name);
        if (error == 0) {
            error = temporary.Create(parent.handle.Get(), name);
        }
        if (error != 0) {
            fail(FailureKind::System, error);
        }
    }
    // This loop runs even after a failure, since every announced byte must be read before the next
    // frame is a request. For size 0 it does not run and an empty file is placed.
    int64_t received = 0;
    while (received < request.size) {
        remote::Frame frame;
        switch (channel.Next(frame)) {
            case FrameChannel::Input::Frame:
                break;
            case FrameChannel::Input::Ended:
                return Outcome::InputEnded;
            default:
                return Outcome::Broken;
        }
        // After a failure the request is already answered, so a Cancel adds nothing.
        if (remote::DecodeMessage<remote::Cancel>(frame)) {
            if (!failed) {
                temporary.Discard();
                SendFailure(channel, FailureKind::System, ECANCELED, path);
            }
            return Outcome::Served;
        }
        std::optional<remote::WriteData> data = remote::DecodeMessage<remote::WriteData>(frame);
        // More bytes than announced breaks the session: with size 10 and 8 received, a 3-byte
        // frame is Broken.
        if (!data || static_cast<int64_t>(data->bytes.size()) > request.size - received) {
            return Outcome::Broken;
        }
        received += static_cast<int64_t>(data->bytes.size());
        if (!failed) {
            if (const int error = WriteAll(temporary.File(), data->bytes)) {
                temporary.Discard();
                fail(FailureKind::System, error);
            }
        }
    }
    if (failed) {
        return Outcome::Served;
    }
    // A Placement that did not succeed carries the kind and errno to report, and the temporary is
    // dropped.
    if (const Placement placed = Finish(temporary, request); !placed.Succeeded()) {
        temporary.Discard();
        SendFailure(channel, placed.kind, placed.error, path);
        return Outcome::Served;
    }
    channel.Send(remote::Done{});
    return Outcome::Served;
}

}  // namespace velmora::agent
