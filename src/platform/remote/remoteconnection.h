#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/remote/agentprocess.h"
#include "platform/remote/protocol.h"
#include "platform/remote/remotehost.h"
#include "platform/remote/remoteresult.h"

namespace velmora::remote {

// Receives a scan as it streams in, on the thread that called Scan(). Each call returns false to
// cancel: the agent stops at the next folder and Scan() returns Cancelled.
class ScanSink {
public:
    virtual ~ScanSink() = default;
    // The entries that follow are in this folder (a tree path; "" is the root).
    virtual bool Folder(const std::string& path) = 0;
    // Files, links and (with kScanListFolders) folders of the last Folder, a batch at a time.
    virtual bool Entries(const std::vector<Entry>& entries) = 0;
    // A folder that exists but could not be listed, with the errno.
    virtual bool Unreadable(const std::string& path, int error) = 0;
};

// Fills up to `capacity` bytes of `buffer` with the next bytes of a file being written; returns
// how many (0 at the end), or -1 with errno set (ECANCELED cancels the write).
using BlockSource = std::function<int64_t(char* buffer, size_t capacity)>;

// One connection to velmo-agent on another machine, started through the system's ssh: it serves
// one root, and every path below is a tree path (treepath.h), relative to it. Requests run one
// at a time and block until they are answered; a connection belongs to one thread at a time (use
// one per thread for parallel work). When the connection drops, the running request and every
// later one fail with ConnectionLost.
class RemoteConnection {
public:
    explicit RemoteConnection(RemoteHost host);
    RemoteConnection(const RemoteConnection&) = delete;
    RemoteConnection& operator=(const RemoteConnection&) = delete;

    // Checked while an answer is awaited: once it has said true for a while and the other end
    // still does not get on, the connection is given up (its transport ended) and the request
    // fails with Cancelled. Requests cancel themselves on time when data flows; this is for a
    // connection that hangs.
    void SetInterruption(std::function<bool()> interrupted) {
        m_process.SetInterruption(std::move(interrupted));
    }

    // Starts the transport and agrees on a protocol version with the agent.
    RemoteResult Connect();
    // Makes `root` (a path of the other machine as the user gave it; links in it are followed)
    // the root of every later request.
    RemoteResult Serve(const std::string& root);

    // Lists `folder` (and with kScanSubfolders every folder below), links never followed.
    RemoteResult Scan(const std::string& folder, uint8_t flags, ScanSink& sink);
    // The id of the machine the agent runs on (empty when it has none): equal to
    // ThisMachineId() when the other machine is this one.
    RemoteResult Identify(std::string& machine);
    // The item's own status (a link is not followed).
    RemoteResult Stat(const std::string& path, ItemState& state);
    // Pull-style read, for copying from the other machine into a writer that pulls its blocks:
    // OpenRead sends Read and waits for ReadBegin (state: kind File or Symlink, size, mtime,
    // ctime, mode); each ReadNext gives the next block in `block` (empty block = the end was
    // reached and ReadEnd arrived; a Failed Changed at the end is RemoteFailure::Changed);
    // CloseRead ends an unfinished read (sends Cancel and drains to ReadEnd/Failed) and is a
    // no-op after the end. While a read is open no other request may be sent on this connection
    // (one that is fails with RemoteFailure::Protocol and EBUSY, and sends nothing).
    RemoteResult OpenRead(const std::string& path, ItemState& state);
    RemoteResult ReadNext(std::string& block);
    RemoteResult CloseRead();
    // Replaces (or makes) the file `path` with `size` bytes from `source`, modification time
    // `mtime` and permission bits `mode`. The agent writes a temporary file beside it and
    // renames it over the target only when complete and when what is at `path` then
    // meets `expect` (else Changed): a failure, a cancel or a dropped connection never leaves a
    // truncated file or a temporary one.
    RemoteResult Write(const std::string& path, int64_t size, const FileTime& mtime, uint32_t mode,
                       const Expectation& expect, const BlockSource& source);
    // Makes (or replaces) `path` as a symbolic link to `target` with modification time `mtime`,
    // put in place the same way as Write.
    RemoteResult MakeLink(const std::string& path, const std::string& target, const FileTime& mtime,
                          const Expectation& expect);
    // Sets the permission bits (mode & 07777) of a file or folder; a link is left alone.
    RemoteResult SetMode(const std::string& path, uint32_t mode);
    RemoteResult MakeFolder(const std::string& path);
    // Removes a file, a link or an empty folder.
    RemoteResult Remove(const std::string& path);
    // Moves the item to the trash of the other machine's desktop.
    RemoteResult Trash(const std::string& path);

    // The agreed protocol version and the agent's name and version, once connected.
    uint16_t Protocol() const { return m_protocol; }
    const std::string& AgentProgram() const { return m_agentProgram; }
    // "[user@]host:ROOT/PATH", as messages show a path of the served tree.
    QString Location(const std::string& path) const;

private:
    // Sends one frame; a failure is a lost connection.
    RemoteResult Send(const std::string& frame);
    // Sends the frame that starts a request, which must wait while a read is open.
    RemoteResult Begin(const std::string& frame);
    // Ends the connection for good with `result`.
    RemoteResult Break(RemoteResult result);
    // Waits for the next frame; a lost connection or a broken stream fails.
    RemoteResult Receive(Frame& frame);
    // Ends the connection and describes why.
    RemoteResult Lost(const QString& what);
    RemoteResult Unexpected();
    // Ends a connection whose interruption gave up waiting.
    RemoteResult GivenUp();
    RemoteResult FailureOf(const Frame& frame);
    // A request answered by Done.
    RemoteResult Simple(const std::string& frame);
    // Reads the one answer of a Write whose data is sent (or given up).
    RemoteResult FinishWrite();
    QString ErrorTail() const;

    RemoteHost m_host;
    AgentProcess m_process;
    bool m_broken = false;
    RemoteResult m_brokenResult;
    std::string m_root;
    // The read between OpenRead and its end.
    bool m_reading = false;
    std::string m_readPath;
    int64_t m_readRemaining = 0;
    uint16_t m_protocol = 0;
    std::string m_agentProgram;
};

}  // namespace velmora::remote
