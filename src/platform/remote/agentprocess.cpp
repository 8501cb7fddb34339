/*
 * Runs the transport as a child process and exchanges frames with it over nonblocking descriptors.
 * Start spawns the child with three fresh channels. Send writes to its input and, while that input
 * is full, drains its output and error so that neither side stalls. Next and NextIfArrived feed
 * what arrives on the output into a FrameBuffer and take whole frames from it. Each of these reads
 * also drains standard error, of which only the newest kKeptErrorBytes are kept. Finish and
 * Abandon end the child and close the channels; the destructor calls Finish.
 */
#include "platform/remote/agentprocess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>

extern char** environ;

namespace velmora::remote {

namespace {

// Each read takes at most this much; the buffer is reused for every read.
constexpr size_t kReadChunk = 256 * 1024;

void SetNonBlocking(int fd) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Spawn settings that give the child the default signal handling whatever this process changed.
class SpawnSettings {
public:
    // SIGPIPE is reset because an ignored disposition survives exec, while caught ones revert to
    // default on their own.
    SpawnSettings() {
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawnattr_init(&attributes);
        sigset_t defaults;
        ::sigemptyset(&defaults);
        ::sigaddset(&defaults, SIGPIPE);
        ::posix_spawnattr_setsigdefault(&attributes, &defaults);
        sigset_t none;
        ::sigemptyset(&none);
        ::posix_spawnattr_setsigmask(&attributes, &none);
        // A group of its own: a connection given up ends with everything the transport started.
        ::posix_spawnattr_setpgroup(&attributes, 0);
        ::posix_spawnattr_setflags(
            &attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
    }
    ~SpawnSettings() {
        ::posix_spawn_file_actions_destroy(&actions);
        ::posix_spawnattr_destroy(&attributes);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

}  // namespace

AgentProcess::~AgentProcess() {
    Finish();
}

int AgentProcess::Start(const std::vector<std::string>& arguments) {
    // Without a program name there is nothing to look up or run.
    if (arguments.empty()) {
        return ENOENT;
    }
    int input[2];
    int output[2];
    int error[2];
    // The parent keeps index 0 and the child gets index 1; SOCK_CLOEXEC keeps the parent's ends
    // out of the child and out of any other program started meanwhile.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, input) != 0) {
        return errno;
    }
    FileDescriptor childInput(input[1]);
    m_input = FileDescriptor(input[0]);
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, output) != 0) {
        return errno;
    }
    FileDescriptor childOutput(output[1]);
    m_output = FileDescriptor(output[0]);
    if (::pipe2(error, O_CLOEXEC) != 0) {
        return errno;
    }
    FileDescriptor childError(error[1]);
    m_error = FileDescriptor(error[0]);

    SpawnSettings settings;
    // dup2 clears close-on-exec on the copies, so the child keeps exactly these three.
    ::posix_spawn_file_actions_adddup2(&settings.actions, childInput.Get(), 0);
    ::posix_spawn_file_actions_adddup2(&settings.actions, childOutput.Get(), 1);
    ::posix_spawn_file_actions_adddup2(&settings.actions, childError.Get(), 2);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp returns its error code instead of setting errno.
    const int result = ::posix_spawnp(&pid, argv[0], &settings.actions, &settings.attributes,
                                      argv.data(), environ);
    if (result != 0) {
        return result;
    }
    // m_outputEnded is cleared so that a new child's output is read even after an earlier Finish
    // set it.
    m_pid = pid;
    m_outputEnded = false;
    // Only the parent's ends become nonblocking, so reads and sends here return EAGAIN instead of
    // stalling, and Wait decides when to try again.
    SetNonBlocking(m_input.Get());
    SetNonBlocking(m_output.Get());
    SetNonBlocking(m_error.Get());
    return 0;
}

// Appends, then trims from the front so the newest text stays: with 5000 bytes held and 4096 kept,
// the first 904 go.
void AgentProcess::KeepErrorText(std::string_view text) {
    m_errorTail.append(text);
    if (m_errorTail.size() > kKeptErrorBytes) {
        m_errorTail.erase(0, m_errorTail.size() - kKeptErrorBytes);
    }
}

void AgentProcess::ReadAvailable() {
    m_chunk.resize(kReadChunk);
    char* const buffer = m_chunk.data();
    // Standard error is drained until it would block; end of file or a real error closes it, which
    // also stops it being polled.
    while (m_error.IsOpen()) {
        const ssize_t got = ::read(m_error.Get(), buffer, m_chunk.size());
        if (got > 0) {
            KeepErrorText(std::string_view(buffer, static_cast<size_t>(got)));
            continue;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            m_error = FileDescriptor();
        }
        break;
    }
    // One read at a time: the caller takes its frames before more is read.
    while (!m_outputEnded && m_output.IsOpen()) {
        const ssize_t got = ::read(m_output.Get(), buffer, m_chunk.size());
        if (got > 0) {
            m_frames.Append(std::string_view(buffer, static_cast<size_t>(got)));
            break;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // End of file, or any error other than would-block, ends the output for good; Next then
        // still returns the frames already buffered before it reports Closed.
        if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            m_outputEnded = true;
        }
        break;
    }
}

// With no interruption callback it waits without limit. With one, it polls every kInterruptPollMs.
// The grace clock starts at the first true answer and restarts whenever the answer is false, so
// the wait gives up only after kInterruptGrace of steady true answers with nothing happening on
// the channels.
bool AgentProcess::WaitUnlessInterrupted(bool wantWrite) {
    if (!m_interrupted) {
        Wait(wantWrite, -1);
        return true;
    }
    using Clock = std::chrono::steady_clock;
    std::optional<Clock::time_point> since;
    for (;;) {
        if (Wait(wantWrite, kInterruptPollMs)) {
            return true;
        }
        if (!m_interrupted()) {
            since.reset();
        } else if (!since) {
            since = Clock::now();
        } else if (Clock::now() - *since >= kInterruptGrace) {
            return false;
        }
    }
}

// An ended output is left out because at end of file it would always be readable and every wait
// would return at once. A poll error such as EINTR also returns true, and the callers just read
// and check again.
bool AgentProcess::Wait(bool wantWrite, int timeoutMs) {
    pollfd fds[3];
    nfds_t count = 0;
    if (!m_outputEnded && m_output.IsOpen()) {
        fds[count++] = {m_output.Get(), POLLIN, 0};
    }
    if (m_error.IsOpen()) {
        fds[count++] = {m_error.Get(), POLLIN, 0};
    }
    if (wantWrite && m_input.IsOpen()) {
        fds[count++] = {m_input.Get(), POLLOUT, 0};
    }
    return ::poll(fds, count, timeoutMs) != 0;
}

int AgentProcess::Send(std::string_view bytes) {
    if (!m_input.IsOpen()) {
        return EPIPE;
    }
    while (!bytes.empty()) {
        // A partial send only shortens the view, and the loop sends the rest.
        const ssize_t sent =
            ::send(m_input.Get(), bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent >= 0) {
            bytes.remove_prefix(static_cast<size_t>(sent));
            continue;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            return errno;
        }
        // While the child's input is full, what it says is read, so that neither side waits
        // for the other.
        if (!WaitUnlessInterrupted(true)) {
            return ECANCELED;
        }
        ReadAvailable();
    }
    return 0;
}

// Buffered frames are returned first, even after the output has ended; Closed comes only when the
// buffer needs more and no more can arrive.
AgentProcess::Receive AgentProcess::Next(Frame& frame) {
    for (;;) {
        switch (m_frames.Next(frame)) {
            case FrameBuffer::Status::Complete:
                return Receive::Frame;
            case FrameBuffer::Status::TooLong:
                return Receive::TooLong;
            case FrameBuffer::Status::NeedMore:
                break;
        }
        if (m_outputEnded || !m_output.IsOpen()) {
            return Receive::Closed;
        }
        if (!WaitUnlessInterrupted(false)) {
            return Receive::Interrupted;
        }
        ReadAvailable();
    }
}

// Reads at most one chunk of output, then returns a frame only if it is already complete.
bool AgentProcess::NextIfArrived(Frame& frame) {
    ReadAvailable();
    return m_frames.Next(frame) == FrameBuffer::Status::Complete;
}

// The negative pid signals the whole process group made at spawn, so ssh and everything it started
// get SIGTERM before Finish collects the child.
void AgentProcess::Abandon() {
    if (m_pid > 0) {
        ::kill(-m_pid, SIGTERM);
    }
    Finish();
}

void AgentProcess::Finish() {
    if (m_pid <= 0) {
        return;
    }
    // Closing the input is what tells the child to end.
    m_input = FileDescriptor();
    // The agent ends when its input does; ssh when the agent has. Their last words are kept.
    using Clock = std::chrono::steady_clock;
    // The child gets 5 s to end on its own, with its output and error read in waits of 100 ms so
    // it never blocks while writing. Then the group gets SIGTERM and 2 s more, checked every 20
    // ms, then SIGKILL and a blocking waitpid.
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
    int status = 0;
    pid_t done = 0;
    while ((done = ::waitpid(m_pid, &status, WNOHANG)) == 0 && Clock::now() < deadline) {
        Wait(false, 100);
        ReadAvailable();
    }
    if (done == 0) {
        ::kill(-m_pid, SIGTERM);
        const Clock::time_point killDeadline = Clock::now() + std::chrono::seconds(2);
        while ((done = ::waitpid(m_pid, &status, WNOHANG)) == 0 && Clock::now() < killDeadline) {
            ::usleep(20000);
        }
        if (done == 0) {
            ::kill(-m_pid, SIGKILL);
            ::waitpid(m_pid, &status, 0);
        }
    }
    // A last read takes what the child wrote just before it ended, so ErrorTail holds its final
    // words.
    ReadAvailable();
    m_pid = 0;
    m_output = FileDescriptor();
    m_error = FileDescriptor();
    // Marking the output ended keeps a later Next from waiting on a closed channel.
    m_outputEnded = true;
}

}  // namespace velmora::remote
