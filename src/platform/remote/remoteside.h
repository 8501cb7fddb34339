#pragma once

#include "platform/remote/remotehost.h"
#include "platform/remote/sideroot.h"
#include "platform/sidefilesystem.h"

namespace velmora::remote {

// A side on another machine: velmo-agent there walks the tree and streams the listings over
// one connection, which this side receives on one thread and reads with a visitor per core.
// Identities are not known there, so no
// folder of it is taken for another root of the job.
class RemoteSide : public SideFileSystem {
public:
    // A root with an error is walked as a folder that cannot be read, for that reason.
    RemoteSide(const QString& text, const SideRoot& root, const RemoteTransport& transport);

    // The other machine is reached only when the walk starts.
    int ProbeRoot() const override { return 0; }
    // The root as the user wrote it, then the path below it ("ssh://host:2222/srv/b/sub").
    QString Location(const QString& relativePath) const override;
    std::string WalkGroup() const override { return {}; }
    void Walk(const std::vector<WalkRoot>& roots, WalkClient& client,
              unsigned threads) const override;

private:
    RemoteHost m_host;
    QString m_text;
    QString m_path;
    QString m_error;
};

}  // namespace velmora::remote
