/*
 * Opens item folders on a local or a remote side. A remote root gets one RemoteEndpoint per root
 * string, made on first use. That endpoint connects over the configured transport and serves the
 * root's path; when asked to create and the path is missing, it makes the path first. Each
 * endpoint remembers which tree paths are known folders, so later openings skip folders already
 * seen. A connection marked lost keeps its endpoint, which then fails every later opening with
 * ENOTCONN, and TakeLostConnections reports each loss once.
 */
#include "platform/remote/itemsides.h"

#include <cerrno>

#include "platform/localitemfolder.h"
#include "platform/namecodec.h"
#include "platform/remote/remoteitemfolder.h"
#include "platform/remote/sideroot.h"
#include "platform/remote/treepath.h"

namespace velmora::remote {

namespace {

// The tree path of a relative path as rows give it: empty components and "." left out.
std::string TreePathOf(const QString& relative) {
    // "a//./b" keeps only the names a and b, encoded back to bytes and joined in order.
    std::string path;
    for (const QString& name : relative.split(u'/', Qt::SkipEmptyParts)) {
        if (name != QStringLiteral(".")) {
            path = JoinTreePath(path, EncodeName(name));
        }
    }
    return path;
}

// Makes the folders of `path` (a tree path below the served root) that are missing, parents
// first; a link or a file on the way fails.
FolderOpening MakeFolders(RemoteEndpoint& endpoint, const std::string& path, bool create) {
    FolderOpening result;
    std::string upTo;
    size_t start = 0;
    // Each pass checks one more leading part: for "a/b/c" it checks "a", "a/b", then "a/b/c". Once
    // start passes the end the loop stops, and an empty path, meaning the served root itself,
    // checks nothing.
    while (start <= path.size() && !path.empty()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        upTo = path.substr(0, end);
        start = end + 1;
        if (endpoint.folders.contains(upTo)) {
            continue;
        }
        ItemState state;
        RemoteResult stat = endpoint.connection.Stat(upTo, state);
        if (stat.Succeeded() && state.kind == WireKind::Directory) {
            endpoint.folders.insert(upTo);
            continue;
        }
        // A part that exists but is no folder fails as ENOTDIR, and the result records whether it
        // is a link.
        int error = ErrorOf(endpoint, stat);
        if (stat.Succeeded()) {
            error = ENOTDIR;
            result.linkInPath = state.kind == WireKind::Symlink;
        } else if (error == ENOENT && create) {
            error = ErrorOf(endpoint, endpoint.connection.MakeFolder(upTo));
            if (error == 0) {
                endpoint.folders.insert(upTo);
            }
            if (error == 0 || error == EEXIST) {
                continue;
            }
        }
        // The failure names the first part that could not be used, as a location under the
        // endpoint's root.
        result.linkInPath = result.linkInPath || stat.failure == RemoteFailure::LinkInPath;
        result.error = error;
        result.failedPath = endpoint.Location(upTo);
        return result;
    }
    return result;
}

}  // namespace

ItemSides::ItemSides() = default;
ItemSides::~ItemSides() = default;

void ItemSides::Reset(const RemoteTransport& transport) {
    m_transport = transport;
    m_endpoints.clear();
}

void ItemSides::SetInterruption(std::function<bool()> interrupted) {
    m_interrupted = std::move(interrupted);
    for (auto& [root, endpoint] : m_endpoints) {
        endpoint->connection.SetInterruption(m_interrupted);
    }
}

// Endpoints are reused only while the shell and the agent stay the same; any change drops them all
// so that each reconnects with the new settings.
void ItemSides::UseTransport(const RemoteTransport& transport) {
    if (transport.remoteShell != m_transport.remoteShell ||
        transport.remoteAgent != m_transport.remoteAgent) {
        Reset(transport);
    }
}

RemoteEndpoint* ItemSides::Endpoint(const QString& root, bool create, FolderOpening& failure) {
    auto found = m_endpoints.find(root);
    if (found == m_endpoints.end()) {
        const SideRoot side = ParseSideRoot(root);
        RemoteHost host = side.host;
        // Shell and agent come from this object's transport, not from the root string.
        host.remoteShell = m_transport.remoteShell;
        host.remoteAgent = m_transport.remoteAgent;
        auto endpoint = std::make_unique<RemoteEndpoint>(host);
        endpoint->rootLocation = root;
        endpoint->connection.SetInterruption(m_interrupted);
        RemoteResult result = endpoint->connection.Connect();
        const std::string path = EncodeName(side.path);
        if (result.Succeeded()) {
            result = endpoint->connection.Serve(path);
        }
        // Only a missing root, a System failure with ENOENT, leads to making it, and only when
        // creating.
        if (!result.Succeeded() && result.failure == RemoteFailure::System &&
            result.error == ENOENT && create) {
            // A new target: its folders are made from where the path starts, then served.
            const bool absolute = path.starts_with('/');
            // Serving "/" or "." first gives a root from which the whole target path can be made
            // with MakeFolders.
            result = endpoint->connection.Serve(absolute ? "/" : ".");
            if (result.Succeeded()) {
                const FolderOpening made = MakeFolders(*endpoint, TreePathOf(side.path), true);
                // What was learnt there is below the wrong root.
                endpoint->folders.clear();
                result = made.IsOpen() || made.error == 0
                             ? endpoint->connection.Serve(path)
                             : RemoteResult{RemoteFailure::System, made.error, made.failedPath};
            }
        }
        // When ErrorOf has left endpoint->lost non-empty, the endpoint is stored, so the loss is
        // reported later and every further opening fails fast. Otherwise nothing is stored and the
        // next opening tries to connect again.
        if (!result.Succeeded()) {
            ErrorOf(*endpoint, result);
            if (endpoint->lost.isEmpty()) {
                // A result without an errno is reported as EIO.
                failure.error = result.error != 0 ? result.error : EIO;
                failure.failedPath = endpoint->rootLocation;
                return nullptr;
            }
        }
        found = m_endpoints.emplace(root, std::move(endpoint)).first;
    }
    RemoteEndpoint& endpoint = *found->second;
    if (!endpoint.lost.isEmpty()) {
        failure.error = ENOTCONN;
        failure.failedPath = endpoint.rootLocation;
        return nullptr;
    }
    return &endpoint;
}

FolderOpening ItemSides::OpenFolder(const QString& root, const QString& relative, bool create) {
    // Local roots go straight to the local opener, with root and relative path encoded back to
    // bytes.
    if (!ParseSideRoot(root).isRemote) {
        return OpenLocalItemFolder(EncodeName(root), EncodeName(relative), create);
    }
    FolderOpening result;
    RemoteEndpoint* endpoint = Endpoint(root, create, result);
    if (endpoint == nullptr) {
        return result;
    }
    const std::string path = TreePathOf(relative);
    result = MakeFolders(*endpoint, path, create);
    // A folder object is made only when every part of the path was present or could be made.
    if (result.error == 0) {
        result.folder = MakeRemoteItemFolder(*endpoint, path);
    }
    return result;
}

// lostReported makes each lost connection appear in only one call.
QStringList ItemSides::TakeLostConnections() {
    QStringList lost;
    for (auto& [root, endpoint] : m_endpoints) {
        if (!endpoint->lost.isEmpty() && !endpoint->lostReported) {
            endpoint->lostReported = true;
            lost.append(endpoint->lost);
        }
    }
    return lost;
}

}  // namespace velmora::remote
