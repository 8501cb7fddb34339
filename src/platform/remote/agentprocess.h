#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/descriptor.h"
#include "platform/remote/wire.h"

namespace velmora::remote {

// The transport program (ssh, which starts velmo-agent at the other end) as a child process:
// frames go to its standard input and come from its standard output, both socket pairs so that
// writing to a process that is gone fails with EPIPE instead of a signal. Its standard error is
// read all along (so it never blocks the child) and the last few KiB are kept for messages. Not
// thread-safe: one thread at a time.
class AgentProcess {
public:
    // Interrupted: the interruption asked to stop waiting (SetInterruption).
    enum class Receive { Frame, Closed, TooLong, Interrupted };

    AgentProcess() = default;
    // Finish()es a running child.
    ~AgentProcess();
    AgentProcess(const AgentProcess&) = delete;
    AgentProcess& operator=(const AgentProcess&) = delete;

    // Starts `arguments[0]` (looked up in PATH) with the rest as its arguments, no shell
    // between. 0 or the errno of the start.
    int Start(const std::vector<std::string>& arguments);
    bool IsRunning() const { return m_pid > 0; }

    // Checked while waiting for the child: once it has said true for kInterruptGrace without
    // the child getting on, the wait gives up (a hung connection cannot hold a Cancel).
    void SetInterruption(std::function<bool()> interrupted) {
        m_interrupted = std::move(interrupted);
    }
    static constexpr std::chrono::seconds kInterruptGrace{2};

    // Writes all of `bytes`; 0 or the errno (EPIPE when the child no longer reads, ECANCELED
    // when the interruption gave up).
    int Send(std::string_view bytes);
    // Waits for the next frame.
    Receive Next(Frame& frame);
    // The next frame when one has fully arrived already; never waits.
    bool NextIfArrived(Frame& frame);

    // Ends the child's input, waits a few seconds for it to end by itself (reading what it still
    // says), ends it by a signal otherwise, and collects it. Nothing else can be sent after.
    void Finish();
    // Ends the child and all it started (its process group) at once, for a connection given up.
    void Abandon();
    // The end of what the child wrote to standard error, up to kKeptErrorBytes.
    const std::string& ErrorTail() const { return m_errorTail; }

    static constexpr size_t kKeptErrorBytes = 4096;

private:
    // Reads what has arrived on standard output and error, without waiting.
    void ReadAvailable();
    void KeepErrorText(std::string_view text);
    // Waits until the descriptors allow progress; `wantWrite` adds the input's writability.
    // False when the time ran out first.
    bool Wait(bool wantWrite, int timeoutMs);
    // The same without a time limit, but false when the interruption gave up.
    bool WaitUnlessInterrupted(bool wantWrite);
    static constexpr int kInterruptPollMs = 100;

    pid_t m_pid = 0;
    FileDescriptor m_input;   // the child's standard input
    FileDescriptor m_output;  // the child's standard output
    FileDescriptor m_error;   // the child's standard error
    bool m_outputEnded = false;
    FrameBuffer m_frames;
    std::vector<char> m_chunk;  // the read buffer
    std::string m_errorTail;
    std::function<bool()> m_interrupted;
};

}  // namespace velmora::remote
