#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

#include "platform/itemfolder.h"
#include "platform/remote/remotehost.h"

namespace velmora::remote {

struct RemoteEndpoint;

// Opens the folders of compared trees for file operations: a root on this machine directly, a
// root on another machine through one connection to its agent, made at the first use and kept
// for what follows. A connection that was lost stays lost until Reset(), so the items after it
// fail at once instead of each waiting for ssh. Used by one thread at a time.
class ItemSides {
public:
    ItemSides();
    ~ItemSides();
    ItemSides(const ItemSides&) = delete;
    ItemSides& operator=(const ItemSides&) = delete;

    // Closes every connection; the next use of a root connects anew with `transport`.
    void Reset(const RemoteTransport& transport);
    // The same when `transport` is not the one in use; else nothing changes.
    void UseTransport(const RemoteTransport& transport);
    // How a connection that hangs learns that the work was cancelled (RemoteConnection).
    void SetInterruption(std::function<bool()> interrupted);
    // Opens root/relative (root as the user typed it, relative below it); with `create`,
    // missing folders are made on the way, the root's own included.
    FolderOpening OpenFolder(const QString& root, const QString& relative, bool create);
    // The reasons of the connections lost since the last call, each once
    // ("backup.example: connection lost").
    QStringList TakeLostConnections();

private:
    RemoteEndpoint* Endpoint(const QString& root, bool create, FolderOpening& failure);

    RemoteTransport m_transport;
    std::function<bool()> m_interrupted;
    std::map<QString, std::unique_ptr<RemoteEndpoint>> m_endpoints;
};

}  // namespace velmora::remote
