#pragma once

#include <QString>
#include <memory>
#include <set>
#include <string>

#include "platform/itemfolder.h"
#include "platform/remote/remoteconnection.h"

namespace velmora::remote {

// One connection to the agent serving a root, as file operations share it; `lost` says why it
// can no longer be used.
struct RemoteEndpoint {
    explicit RemoteEndpoint(RemoteHost host) : connection(std::move(host)) {}
    // A path of the tree as messages show it: below the root as the user wrote it.
    QString Location(const std::string& path) const;

    RemoteConnection connection;
    QString rootLocation;  // the root as the user wrote it
    // Tree paths seen to be folders since the connection was made, so that the items of a folder
    // do not ask for each folder above them again; forgotten at every removal. The agent still
    // opens every path without following a link: a folder swapped meanwhile fails the request.
    std::set<std::string> folders;
    QString lost;
    bool lostReported = false;
};

// The errno an operation reports for a request's result: a lost connection (or one that could
// not be started) is ENOTCONN and is remembered in `endpoint`.
int ErrorOf(RemoteEndpoint& endpoint, const RemoteResult& result);

// The folder `path` (a tree path) of the tree `endpoint` serves.
std::unique_ptr<ItemFolder> MakeRemoteItemFolder(RemoteEndpoint& endpoint, std::string path);

}  // namespace velmora::remote
