#include "platform/remote/remoteside.h"

#include <algorithm>
#include <cerrno>
#include <thread>

#include "platform/fileitems.h"
#include "platform/namecodec.h"
#include "platform/remote/remoteconnection.h"
#include "platform/remote/remotefolderreaders.h"

namespace velmora::remote {

RemoteSide::RemoteSide(const QString& text, const SideRoot& root, const RemoteTransport& transport)
    : m_host(root.host), m_text(text), m_path(root.path), m_error(root.error) {
    m_host.remoteShell = transport.remoteShell;
    m_host.remoteAgent = transport.remoteAgent;
}

QString RemoteSide::Location(const QString& relativePath) const {
    if (relativePath.isEmpty()) {
        return m_text;
    }
    return m_text + (m_text.endsWith(u'/') ? QString() : QStringLiteral("/")) + relativePath;
}

void RemoteSide::Walk(const std::vector<WalkRoot>& roots, WalkClient& client,
                      unsigned threads) const {
    // The visitors compute, they do not wait for a disk: more of them than cores gains nothing.
    const unsigned readers = std::max(1u, std::min(threads, std::thread::hardware_concurrency()));
    for (const WalkRoot& root : roots) {
        const auto& side = static_cast<const RemoteSide&>(*root.side);
        if (!side.m_error.isEmpty()) {
            client.Unreadable(root.index, QString(), side.m_error);
            continue;
        }
        RemoteConnection connection(side.m_host);
        connection.SetInterruption([&client] { return client.CancelRequested(); });
        RemoteResult result = connection.Connect();
        if (result.Succeeded()) {
            result = connection.Serve(EncodeName(side.m_path));
        }
        if (result.Succeeded()) {
            RemoteFolderReaders folders(root, client, readers);
            result = connection.Scan({}, kScanSubfolders | kScanListFolders, folders);
            folders.Finish();
        }
        // A root that is missing has no entries, as on this machine; one that cannot be reached
        // or read must not make the other side look new.
        const bool gone = result.failure == RemoteFailure::System &&
                          (result.error == ENOENT || result.error == ENOTDIR);
        if (!result.Succeeded() && !gone && result.failure != RemoteFailure::Cancelled) {
            client.Unreadable(root.index, QString(), result.message);
        }
    }
}

}  // namespace velmora::remote
