/*
 * Drives one velmo-agent process through the protocol. Connect starts the transport, exchanges
 * Hello and records the agreed version; Serve then sets the root, and each request is sent and
 * fully answered before the next one. Simple covers requests answered by Done or Failed, while
 * Scan, OpenRead with ReadNext and CloseRead, and Write run the streams. Once the connection
 * breaks, m_broken and m_brokenResult make every later Send and Receive return that same result
 * until a new process starts. While a read is open, m_reading makes Begin refuse other requests.
 */
#include "platform/remote/remoteconnection.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/fileitems.h"
#include "platform/namecodec.h"

namespace velmora::remote {

namespace {

// Shows a single version as "2" and a range as "1-3".
QString VersionRange(uint16_t lowest, uint16_t highest) {
    return lowest == highest ? QString::number(lowest)
                             : QStringLiteral("%1-%2").arg(lowest).arg(highest);
}

}  // namespace

RemoteConnection::RemoteConnection(RemoteHost host) : m_host(std::move(host)) {}

// Joins root and path with one slash, adding none when the root already ends in one: root "/srv"
// and path "a/b" give "/srv/a/b". An empty path names the root itself. The result is prefixed with
// the host's display and a colon.
QString RemoteConnection::Location(const std::string& path) const {
    std::string full = m_root;
    if (!path.empty()) {
        if (!full.empty() && full.back() != '/') {
            full.push_back('/');
        }
        full.append(path);
    }
    return m_host.Display() + u':' + DecodeName(full);
}

// The transport's trimmed error output on a line of its own, or an empty string when there is
// none, so messages can append it unconditionally.
QString RemoteConnection::ErrorTail() const {
    const QString tail = QString::fromLocal8Bit(m_process.ErrorTail()).trimmed();
    return tail.isEmpty() ? QString() : u'\n' + tail;
}

// Ends the process, clears any open read and stores `result`, so every later Send and Receive
// returns this same result.
RemoteResult RemoteConnection::Break(RemoteResult result) {
    m_process.Finish();
    m_broken = true;
    m_reading = false;
    m_brokenResult = std::move(result);
    return m_brokenResult;
}

RemoteResult RemoteConnection::Lost(const QString& what) {
    // The transport's last words arrive while it ends.
    m_process.Finish();
    // Reported as ConnectionLost with EPIPE; the message is the host, `what`, and the transport's
    // error tail.
    return Break({RemoteFailure::ConnectionLost, EPIPE,
                  m_host.Display() + QStringLiteral(": ") + what + ErrorTail()});
}

// Used when the interruption check stopped a send or a wait. The process is abandoned rather than
// finished, and the result is Cancelled with ECANCELED.
RemoteResult RemoteConnection::GivenUp() {
    m_process.Abandon();
    return Break({RemoteFailure::Cancelled, ECANCELED,
                  m_host.Display() + QStringLiteral(": cancelled; the connection was given up")});
}

// Any frame that is out of place or does not decode breaks the connection, because the rest of the
// stream can no longer be matched to requests.
RemoteResult RemoteConnection::Unexpected() {
    return Break({RemoteFailure::Protocol, EPROTO,
                  m_host.Display() + QStringLiteral(": velmo-agent answered out of turn")});
}

RemoteResult RemoteConnection::Connect() {
    std::vector<std::string> arguments;
    QString error;
    // Bad transport settings fail with EINVAL before any process is touched, leaving the
    // connection's earlier state as it was.
    if (!TransportArguments(m_host, arguments, error)) {
        return {RemoteFailure::Start, EINVAL, error};
    }
    // Ends any earlier process before a new one starts; a nonzero value from Start is reported as
    // the error number.
    m_process.Finish();
    const int started = m_process.Start(arguments);
    if (started != 0) {
        return {RemoteFailure::Start, started,
                QStringLiteral("%1: cannot start %2: %3")
                    .arg(m_host.Display(), QString::fromLocal8Bit(arguments.front().c_str()),
                         ErrorMessage(started))};
    }
    // The broken state clears only once a new process runs; any failure of the handshake below
    // breaks it again.
    m_broken = false;
    m_reading = false;
    Hello ours;
    ours.program = "velmora " VELMORA_VERSION;
    Frame frame;
    if (const int error = m_process.Send(EncodeMessage(ours))) {
        // ECANCELED from Send means the interruption check stopped it; any other error counts as a
        // lost connection.
        return error == ECANCELED ? GivenUp() : Lost(QStringLiteral("could not connect"));
    }
    const AgentProcess::Receive received = m_process.Next(frame);
    if (received == AgentProcess::Receive::Closed) {
        return Lost(QStringLiteral("could not connect"));
    }
    if (received == AgentProcess::Receive::Interrupted) {
        return GivenUp();
    }
    // A frame that is too long is treated like one that is not a Hello.
    const std::optional<Hello> theirs =
        received == AgentProcess::Receive::Frame ? DecodeMessage<Hello>(frame) : std::nullopt;
    if (!theirs) {
        // Text that a login script prints comes before the agent's first frame.
        return Break({RemoteFailure::Protocol, EPROTO,
                      m_host.Display() + QStringLiteral(": the answer is not from velmo-agent "
                                                        "(does a login script print text?)")});
    }
    const std::optional<uint16_t> agreed = AgreedProtocol(ours, *theirs);
    if (!agreed) {
        // The message shows both ranges, for example an agent with "3-4" against this build's "2".
        return Break({RemoteFailure::Protocol, EPROTO,
                      QStringLiteral("velmo-agent on %1 speaks protocol %2, this Velmora %3")
                          .arg(m_host.Display(), VersionRange(theirs->lowest, theirs->highest),
                               VersionRange(ours.lowest, ours.highest))});
    }
    // Always the highest version both sides share.
    m_protocol = *agreed;
    m_agentProgram = theirs->program;
    return {};
}

// A broken connection repeats its stored result; a process that is no longer running breaks the
// connection as lost.
RemoteResult RemoteConnection::Send(const std::string& frame) {
    if (m_broken) {
        return m_brokenResult;
    }
    if (!m_process.IsRunning()) {
        return Lost(QStringLiteral("not connected"));
    }
    if (const int error = m_process.Send(frame)) {
        return error == ECANCELED ? GivenUp() : Lost(QStringLiteral("connection lost"));
    }
    return {};
}

RemoteResult RemoteConnection::Begin(const std::string& frame) {
    // A new request during an open read fails with EBUSY but leaves the connection usable; on a
    // broken connection, Send returns the stored result instead.
    if (m_reading && !m_broken) {
        return {RemoteFailure::Protocol, EBUSY,
                m_host.Display() + QStringLiteral(": a read of ") + Location(m_readPath) +
                    QStringLiteral(" is still open")};
    }
    return Send(frame);
}

RemoteResult RemoteConnection::Receive(Frame& frame) {
    if (m_broken) {
        return m_brokenResult;
    }
    // TooLong leaves the switch and breaks the connection as an answer out of turn.
    switch (m_process.Next(frame)) {
        case AgentProcess::Receive::Frame:
            return {};
        case AgentProcess::Receive::Closed:
            return Lost(QStringLiteral("connection lost"));
        case AgentProcess::Receive::Interrupted:
            return GivenUp();
        case AgentProcess::Receive::TooLong:
            break;
    }
    return Unexpected();
}

// Turns a Failed answer into a result. Every kind except Protocol leaves the connection usable; a
// Failed that does not decode, or a Protocol kind, breaks it.
RemoteResult RemoteConnection::FailureOf(const Frame& frame) {
    const std::optional<Failed> failed = DecodeMessage<Failed>(frame);
    if (!failed) {
        return Unexpected();
    }
    const int error = static_cast<int>(failed->error);
    switch (failed->kind) {
        case FailureKind::System:
            // A system error of ECANCELED is reported as Cancelled, so callers can tell a stopped
            // request from a real failure.
            return {error == ECANCELED ? RemoteFailure::Cancelled : RemoteFailure::System, error,
                    Location(failed->path) + QStringLiteral(": ") + ErrorMessage(error)};
        case FailureKind::PathRefused:
            // The refused path is shown as sent, next to the root, since it need not lie inside
            // the tree.
            return {RemoteFailure::PathRefused, error,
                    QStringLiteral("%1: \"%2\" is not a path inside %3")
                        .arg(m_host.Display(), DecodeName(failed->path), DecodeName(m_root))};
        case FailureKind::LinkInPath:
            return {RemoteFailure::LinkInPath, error,
                    Location(failed->path) + QStringLiteral(": is a symbolic link, not a folder")};
        case FailureKind::Changed:
            return {RemoteFailure::Changed, error,
                    Location(failed->path) + QStringLiteral(": changed while it was transferred")};
        case FailureKind::Protocol:
            break;
    }
    return Break({RemoteFailure::Protocol, EPROTO,
                  m_host.Display() + QStringLiteral(": velmo-agent refused the request")});
}

RemoteResult RemoteConnection::Simple(const std::string& frame) {
    // The result is reused: a failure of Begin or Receive returns at once.
    RemoteResult result = Begin(frame);
    Frame answer;
    if (!result.Succeeded() || !(result = Receive(answer)).Succeeded()) {
        return result;
    }
    // Only a Done that decodes succeeds; a Failed goes through FailureOf, and anything else breaks
    // the connection.
    if (answer.type == static_cast<uint8_t>(MessageType::Done) && DecodeMessage<Done>(answer)) {
        return {};
    }
    return answer.type == static_cast<uint8_t>(MessageType::Failed) ? FailureOf(answer)
                                                                    : Unexpected();
}

RemoteResult RemoteConnection::Serve(const std::string& root) {
    // Failures of the root name it as the path ""; the agent keeps the old root after one.
    std::string previous = std::exchange(m_root, root);
    // m_root already holds the new root, so a failure's message (path "") names the root that was
    // asked for.
    RemoteResult result = Simple(EncodeMessage(remote::Serve{root}));
    if (!result.Succeeded()) {
        // Restoring the old root keeps Location matching the root the agent still serves.
        m_root = std::move(previous);
    }
    return result;
}

RemoteResult RemoteConnection::MakeFolder(const std::string& path) {
    return Simple(EncodeMessage(remote::MakeFolder{path}));
}

RemoteResult RemoteConnection::Remove(const std::string& path) {
    return Simple(EncodeMessage(remote::Remove{path}));
}

RemoteResult RemoteConnection::Trash(const std::string& path) {
    return Simple(EncodeMessage(remote::Trash{path}));
}

RemoteResult RemoteConnection::MakeLink(const std::string& path, const std::string& target,
                                        const FileTime& mtime, const Expectation& expect) {
    return Simple(EncodeMessage(remote::MakeLink{path, target, mtime, expect}));
}

RemoteResult RemoteConnection::SetMode(const std::string& path, uint32_t mode) {
    // Only permission bits are sent, because the agent's decoder refuses any others: 0100755 goes
    // out as 0755.
    return Simple(EncodeMessage(remote::SetMode{path, mode & 07777u}));
}

RemoteResult RemoteConnection::Identify(std::string& machine) {
    RemoteResult result = Begin(EncodeMessage(remote::Identify{}));
    Frame answer;
    if (!result.Succeeded() || !(result = Receive(answer)).Succeeded()) {
        return result;
    }
    // The id may be empty when the agent's machine has none.
    if (const std::optional<Machine> identified = DecodeMessage<Machine>(answer)) {
        machine = identified->id;
        return {};
    }
    return answer.type == static_cast<uint8_t>(MessageType::Failed) ? FailureOf(answer)
                                                                    : Unexpected();
}

RemoteResult RemoteConnection::Stat(const std::string& path, ItemState& state) {
    RemoteResult result = Begin(EncodeMessage(remote::Stat{path}));
    Frame answer;
    if (!result.Succeeded() || !(result = Receive(answer)).Succeeded()) {
        return result;
    }
    if (const std::optional<Status> status = DecodeMessage<Status>(answer)) {
        state = status->state;
        return {};
    }
    return answer.type == static_cast<uint8_t>(MessageType::Failed) ? FailureOf(answer)
                                                                    : Unexpected();
}

// Reads the stream until ScanEnd, Failed or a connection failure. Folder frames set the folder
// that later Entries belong to. A sink callback that returns false asks to stop.
RemoteResult RemoteConnection::Scan(const std::string& folder, uint8_t flags, ScanSink& sink) {
    RemoteResult result = Begin(EncodeMessage(remote::Scan{folder, flags}));
    bool cancelled = false;
    bool inFolder = false;
    while (result.Succeeded()) {
        Frame frame;
        if (!(result = Receive(frame)).Succeeded()) {
            break;
        }
        bool go = true;
        switch (static_cast<MessageType>(frame.type)) {
            case MessageType::Folder:
                if (const std::optional<remote::Folder> message =
                        DecodeMessage<remote::Folder>(frame)) {
                    inFolder = true;
                    // Once cancelled, the sink is no longer called (go stays true), so the
                    // remaining frames are only drained.
                    go = cancelled || sink.Folder(message->path);
                    break;
                }
                return Unexpected();
            case MessageType::Entries:
                // Entries belong to the Folder before them; a stream without one is broken.
                if (const std::optional<remote::Entries> message =
                        DecodeMessage<remote::Entries>(frame);
                    message && inFolder) {
                    go = cancelled || sink.Entries(message->entries);
                    break;
                }
                return Unexpected();
            case MessageType::Unreadable:
                if (const std::optional<remote::Unreadable> message =
                        DecodeMessage<remote::Unreadable>(frame)) {
                    go = cancelled ||
                         sink.Unreadable(message->path, static_cast<int>(message->error));
                    break;
                }
                return Unexpected();
            case MessageType::ScanEnd:
                if (!DecodeMessage<ScanEnd>(frame)) {
                    return Unexpected();
                }
                // A stream stopped by the sink still ends in ScanEnd, but the scan is reported as
                // Cancelled.
                if (cancelled) {
                    return {RemoteFailure::Cancelled, ECANCELED,
                            Location(folder) + QStringLiteral(": ") + ErrorMessage(ECANCELED)};
                }
                return {};
            case MessageType::Failed:
                return FailureOf(frame);
            default:
                return Unexpected();
        }
        if (!go) {
            // The agent stops at the next folder and ends the stream; the rest is read and
            // dropped.
            cancelled = true;
            // A failed Cancel ends the loop through `result`.
            result = Send(EncodeMessage(Cancel{}));
        }
    }
    return result;
}

// On ReadBegin, records the path and the size still to come and opens the read. Begin then refuses
// other requests until ReadNext reaches the end or CloseRead runs.
RemoteResult RemoteConnection::OpenRead(const std::string& path, ItemState& state) {
    RemoteResult result = Begin(EncodeMessage(remote::Read{path}));
    Frame frame;
    if (!result.Succeeded() || !(result = Receive(frame)).Succeeded()) {
        return result;
    }
    const std::optional<ReadBegin> begin = DecodeMessage<ReadBegin>(frame);
    if (!begin) {
        return frame.type == static_cast<uint8_t>(MessageType::Failed) ? FailureOf(frame)
                                                                       : Unexpected();
    }
    state = begin->state;
    m_reading = true;
    m_readPath = path;
    m_readRemaining = begin->state.size;
    return {};
}

// Returns one non-empty block per call, or success with an empty block once the stream has ended.
// For a size of 300000, the blocks are 262144 and 37856 bytes, then ReadEnd with 0 remaining.
RemoteResult RemoteConnection::ReadNext(std::string& block) {
    block.clear();
    while (m_reading) {
        Frame frame;
        if (const RemoteResult result = Receive(frame); !result.Succeeded()) {
            return result;
        }
        if (std::optional<ReadData> data = DecodeMessage<ReadData>(frame)) {
            // More data than ReadBegin announced breaks the connection.
            if (static_cast<int64_t>(data->bytes.size()) > m_readRemaining) {
                return Unexpected();
            }
            m_readRemaining -= static_cast<int64_t>(data->bytes.size());
            if (data->bytes.empty()) {
                continue;
            }
            block = std::move(data->bytes);
            return {};
        }
        // Any frame that is not data ends the read, whatever it turns out to be.
        m_reading = false;
        if (DecodeMessage<ReadEnd>(frame)) {
            // A ReadEnd that comes before all announced bytes breaks the connection.
            return m_readRemaining == 0 ? RemoteResult() : Unexpected();
        }
        return frame.type == static_cast<uint8_t>(MessageType::Failed) ? FailureOf(frame)
                                                                       : Unexpected();
    }
    // After the end, further calls give success with an empty block, or the stored result if the
    // connection broke.
    return m_broken ? m_brokenResult : RemoteResult();
}

// Does nothing when no read is open. Otherwise drains data until ReadEnd or Failed; either closes
// the read quietly, and a Failed's reason is dropped.
RemoteResult RemoteConnection::CloseRead() {
    if (!m_reading) {
        return {};
    }
    // The agent stops before its next block; what it sent before the Cancel is dropped. A Cancel
    // that crosses the end of the stream is ignored by the agent.
    RemoteResult result = Send(EncodeMessage(Cancel{}));
    while (result.Succeeded() && m_reading) {
        Frame frame;
        if (!(result = Receive(frame)).Succeeded()) {
            break;
        }
        if (DecodeMessage<ReadData>(frame)) {
            continue;
        }
        m_reading = false;
        if (!DecodeMessage<ReadEnd>(frame) && !DecodeMessage<Failed>(frame)) {
            return Unexpected();
        }
    }
    return result;
}

// Expects exactly one answer to the write: Done, a Failed, or a break as out of turn.
RemoteResult RemoteConnection::FinishWrite() {
    Frame frame;
    RemoteResult result = Receive(frame);
    if (!result.Succeeded()) {
        return result;
    }
    if (DecodeMessage<Done>(frame)) {
        return {};
    }
    return frame.type == static_cast<uint8_t>(MessageType::Failed) ? FailureOf(frame)
                                                                   : Unexpected();
}

// Sends the header, then the data in blocks of at most kDataBlock taken from `source`, which
// returns a byte count or a negative value with errno set. The call ends with the agent's single
// answer.
RemoteResult RemoteConnection::Write(const std::string& path, int64_t size, const FileTime& mtime,
                                     uint32_t mode, const Expectation& expect,
                                     const BlockSource& source) {
    RemoteResult result =
        Begin(EncodeMessage(remote::Write{path, size, mtime, mode & 07777u, expect}));
    std::string block;
    int64_t sent = 0;
    while (result.Succeeded() && sent < size) {
        // An answer before all data is sent: the agent gave up, and drops the rest until the
        // Cancel.
        Frame early;
        // NextIfArrived takes a frame only if one is already there, so the loop never waits
        // between blocks.
        if (m_process.NextIfArrived(early)) {
            Send(EncodeMessage(Cancel{}));
            return early.type == static_cast<uint8_t>(MessageType::Failed) ? FailureOf(early)
                                                                           : Unexpected();
        }
        // For a size of 600000, the blocks are 262144, 262144 and 75712 bytes.
        const size_t want = static_cast<size_t>(std::min<int64_t>(kDataBlock, size - sent));
        block.resize(want);
        const int64_t got = source(block.data(), want);
        // errno is saved at once, before any later call can change it.
        const int sourceError = got < 0 ? errno : 0;
        // A source that returns nothing, fails, or returns more than was asked stops the write
        // with a Cancel.
        if (got <= 0 || static_cast<size_t>(got) > want) {
            // The agent answers the Cancel (or what went wrong before it) once.
            if (!(result = Send(EncodeMessage(Cancel{}))).Succeeded()) {
                return result;
            }
            result = FinishWrite();
            // An answer other than Cancelled (Done, or an earlier failure) is returned as the
            // agent gave it.
            if (result.failure != RemoteFailure::Cancelled) {
                return result;
            }
            if (sourceError == ECANCELED) {
                return result;
            }
            // The source ended before the announced size, which is reported as a change of the
            // source.
            if (got == 0) {
                return {
                    RemoteFailure::Changed, 0,
                    Location(path) + QStringLiteral(": the source changed while it was copied")};
            }
            // A count larger than was asked gives EINVAL.
            const int error = got < 0 ? sourceError : EINVAL;
            return {RemoteFailure::Source, error, ErrorMessage(error)};
        }
        block.resize(static_cast<size_t>(got));
        sent += got;
        result = Send(EncodeMessage(WriteData{std::move(block)}));
        // The moved-from block is reset so the next resize starts from a known empty string.
        block = std::string();
    }
    // With size 0, no data is sent and the answer is read at once.
    return result.Succeeded() ? FinishWrite() : result;
}

}  // namespace velmora::remote
