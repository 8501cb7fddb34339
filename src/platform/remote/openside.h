#pragma once

#include <memory>

#include "platform/remote/remotehost.h"
#include "platform/sidefilesystem.h"

namespace velmora {

// The side a root names: a folder of this machine, or of another one (remote/sideroot.h),
// reached with `transport`.
std::unique_ptr<SideFileSystem> OpenSide(const QString& root,
                                         const remote::RemoteTransport& transport);

}  // namespace velmora
