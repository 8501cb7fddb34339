/*
 * Moves frames between the agent's two descriptors. Queue gathers outgoing frames in m_pending and
 * writes them once 256 KiB pile up or when Flush is called. ReadSome adds up to 256 KiB of input
 * to m_frames, and Take turns the buffer's state plus the end and failure flags into an Input.
 * Next flushes and then blocks until a frame, the end or a failure; Poll makes at most one read
 * that does not wait. Once a flag is set it stays set.
 */
#include "agent/framechannel.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace velmora::agent {

namespace {

// Queue flushes as soon as the gathered output reaches this size.
constexpr size_t kOutputBatch = 256 * 1024;
constexpr size_t kReadChunk = 256 * 1024;

}  // namespace

void FrameChannel::Queue(std::string_view frame) {
    m_pending.append(frame);
    if (m_pending.size() >= kOutputBatch) {
        Flush();
    }
}

bool FrameChannel::Flush() {
    size_t written = 0;
    // Short writes and EINTR are retried; any other error stops the loop and marks the output
    // failed for good.
    while (!m_outputFailed && written < m_pending.size()) {
        const ssize_t done =
            ::write(m_output, m_pending.data() + written, m_pending.size() - written);
        if (done > 0) {
            written += static_cast<size_t>(done);
        } else if (done < 0 && errno != EINTR) {
            m_outputFailed = true;
        }
    }
    // The buffer is cleared even after a failure, so unwritten bytes are dropped rather than
    // retried.
    m_pending.clear();
    return !m_outputFailed;
}

bool FrameChannel::ReadSome(bool wait) {
    // The end and failure flags are sticky: once either is set, no read is tried again.
    if (m_inputEnded || m_inputFailed) {
        return false;
    }
    if (!wait) {
        pollfd fd{m_input, POLLIN, 0};
        // A zero timeout decides at once; nothing ready, or a poll error, returns true, meaning
        // nothing happened yet.
        if (::poll(&fd, 1, 0) <= 0) {
            return true;
        }
    }
    m_chunk.resize(kReadChunk);
    for (;;) {
        const ssize_t got = ::read(m_input, m_chunk.data(), m_chunk.size());
        if (got > 0) {
            m_frames.Append(std::string_view(m_chunk.data(), static_cast<size_t>(got)));
            return true;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        (got == 0 ? m_inputEnded : m_inputFailed) = true;
        return false;
    }
}

FrameChannel::Input FrameChannel::Take(remote::Frame& frame) {
    // Frames already buffered are handed out before the flags are looked at, so frames that came
    // before the input closed are still served.
    switch (m_frames.Next(frame)) {
        case remote::FrameBuffer::Status::Complete:
            return Input::Frame;
        case remote::FrameBuffer::Status::TooLong:
            return Input::Broken;
        case remote::FrameBuffer::Status::NeedMore:
            break;
    }
    if (m_inputFailed) {
        return Input::Broken;
    }
    return m_inputEnded ? Input::Ended : Input::None;
}

FrameChannel::Input FrameChannel::Next(remote::Frame& frame) {
    // Nobody hears the answers any more: waiting for the next request would keep the agent
    // (and the transport that waits for it) alive for nothing.
    if (!Flush()) {
        return Input::Ended;
    }
    for (;;) {
        const Input input = Take(frame);
        if (input != Input::None) {
            return input;
        }
        // The result is ignored: the loop ends through Take, which reports Ended or Broken once a
        // flag is set and no complete frame is left.
        ReadSome(true);
    }
}

FrameChannel::Input FrameChannel::Poll(remote::Frame& frame) {
    const Input input = Take(frame);
    if (input != Input::None) {
        return input;
    }
    ReadSome(false);
    return Take(frame);
}

}  // namespace velmora::agent
