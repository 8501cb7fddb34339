#pragma once

#include <string>

#include "platform/remote/protocol.h"

namespace velmora::agent {

// How putting a new item in place went: error 0 when it is there; kind Changed when what is at
// the destination is not what the client expected; else the errno of the failure.
struct Placement {
    remote::FailureKind kind = remote::FailureKind::System;
    int error = 0;

    bool Succeeded() const { return kind == remote::FailureKind::System && error == 0; }
};

// Renames `temporary` over `destination` (both names in the open folder `folder`) when what is at
// the destination meets `expect`, looked at without following a link right before the rename.
// Missing is held by the rename itself (RENAME_NOREPLACE), so an item that appears between the
// look and the rename is not replaced either; a file system without it gets a plain rename.
Placement PlaceItem(int folder, const std::string& temporary, const std::string& destination,
                    const remote::Expectation& expect);

}  // namespace velmora::agent
