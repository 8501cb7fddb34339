#pragma once

#include <QString>

namespace velmora::remote {

enum class RemoteFailure {
    None,
    System,          // the system refused at the other end; `error` holds its errno
    PathRefused,     // not a path below the served root
    LinkInPath,      // a folder on the way is a symbolic link
    Changed,         // the file changed while it was read or written
    Cancelled,       // the caller cancelled (`error` is ECANCELED)
    Source,          // a Write's block source failed with `error`; the caller names its file
    Start,           // the settings are not valid or the transport could not be started
    ConnectionLost,  // the connection ended; nothing more can be sent on it
    Protocol,        // the other end is no agent of a version we speak, or broke the protocol
};

// The outcome of a request: `message` is ready to show and names the machine and the path the
// way the program shows them ("backup.example:/srv/b/x.txt: Permission denied").
struct RemoteResult {
    RemoteFailure failure = RemoteFailure::None;
    int error = 0;
    QString message;

    bool Succeeded() const { return failure == RemoteFailure::None; }
};

}  // namespace velmora::remote
