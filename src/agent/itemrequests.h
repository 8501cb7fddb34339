#pragma once

#include "agent/requestsupport.h"

namespace velmora::agent {

// Answers Stat with Status: the item's own status (lstat; "" is the root).
void ServeStat(FrameChannel& channel, const ServedTree& tree, const remote::Stat& request);
// Answers MakeFolder with Done: one new folder (its parent must exist).
void ServeMakeFolder(FrameChannel& channel, const ServedTree& tree,
                     const remote::MakeFolder& request);
// Answers Remove with Done: a file, a link (never what it points to) or an empty folder.
void ServeRemove(FrameChannel& channel, const ServedTree& tree, const remote::Remove& request);
// Answers SetMode with Done: the permission bits of a file or folder; a link is left as it is
// (links have no permission bits of their own) and what it points to is never touched.
void ServeSetMode(FrameChannel& channel, const ServedTree& tree, const remote::SetMode& request);
// Answers Trash with Done: the item goes to the trash of the agent's user.
void ServeTrash(FrameChannel& channel, const ServedTree& tree, const remote::Trash& request);

}  // namespace velmora::agent
