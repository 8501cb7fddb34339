/*
 * Chooses the side that a root names: ParseSideRoot decides, a local root becomes a LocalSide on
 * the text as typed, and a remote one a RemoteSide built from the root, its parsed form and the
 * transport.
 */
#include "platform/remote/openside.h"

#include "platform/localside.h"
#include "platform/remote/remoteside.h"
#include "platform/remote/sideroot.h"

namespace velmora {

std::unique_ptr<SideFileSystem> OpenSide(const QString& root,
                                         const remote::RemoteTransport& transport) {
    const remote::SideRoot parsed = remote::ParseSideRoot(root);
    if (!parsed.isRemote) {
        return std::make_unique<LocalSide>(root);
    }
    return std::make_unique<remote::RemoteSide>(root, parsed, transport);
}

}  // namespace velmora
